#pragma once
// Reads the kernel's exec events on a thread of its own while scanning runs
// and picks out the processes of listed names, so that the thread that
// kills (the window's, or the headless scan loop) hears only of matches
// and of lost events, never of the machine's other execs.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/exec_matcher.h"
#include "platform/platform.h"

namespace qr {

// What the reader has seen since its last batch.
struct InstantBatch {
    std::vector<InstantMatch> matches;  // in the order of their execs
    bool overrun = false;               // events were lost: some execs went unseen
    // The events could no longer be read, with the system's reason; the
    // reader has ended.
    std::optional<platform::ProcessError> failure;
};

class InstantScanReader {
public:
    // Called on the reader's thread with each batch that holds anything.
    using Deliver = std::function<void(InstantBatch)>;

    // Starts the thread at once; names is copied.
    InstantScanReader(ProcessEngine& engine, const std::vector<std::string>& names,
                      std::unique_ptr<platform::ProcessEvents> events, Deliver deliver);
    ~InstantScanReader();
    InstantScanReader(const InstantScanReader&) = delete;
    InstantScanReader& operator=(const InstantScanReader&) = delete;

    // Ends the thread; the wait for events is interrupted, so this returns
    // as soon as the batch in hand (if any) is delivered.
    void Stop();

private:
    void Run();

    ExecMatcher matcher_;
    std::unique_ptr<platform::ProcessEvents> events_;
    Deliver deliver_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace qr
