#pragma once
// SIGPIPE and the stop signals on Linux.

#include "platform/program_signals.h"

namespace qr::platform::linux_impl {

class LinuxProgramSignals final : public ProgramSignals {
public:
    void ignoreBrokenPipe() override;
    std::unique_ptr<StopRequests> watchStopRequests() override;
    // Linux has no window for them: the same requests.
    std::unique_ptr<StopRequests> watchStopRequestsWithoutWindow() override { return watchStopRequests(); }
};

}  // namespace qr::platform::linux_impl
