#pragma once
// Runs the network part of an update check on a thread of its own, so the
// window that asked keeps answering. Ending the runner cancels the request
// and waits for the thread, which the 10-second limit keeps short anyway.

#include <functional>
#include <thread>

#include "platform/cancel_token.h"

namespace qr {

class CUpdateCheck;

class UpdateCheckRunner {
public:
    // Calls check.Fetch beside the caller, then done on the same thread;
    // done typically posts the result back to the window's thread. The
    // caller calls check.Begin before and check.Finish after.
    UpdateCheckRunner(CUpdateCheck& check, std::function<void()> done);
    ~UpdateCheckRunner();
    UpdateCheckRunner(const UpdateCheckRunner&) = delete;
    UpdateCheckRunner& operator=(const UpdateCheckRunner&) = delete;

private:
    platform::CancelToken cancel_;
    std::thread thread_;
};

}  // namespace qr
