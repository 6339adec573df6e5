#pragma once
// The console's stop requests on Windows.

#include "platform/program_signals.h"

namespace qr::platform::windows_impl {

class WindowsProgramSignals final : public ProgramSignals {
public:
    // Windows has no signal for a closed pipe: a write fails by itself.
    void ignoreBrokenPipe() override {}
    std::unique_ptr<StopRequests> watchStopRequests() override;
    std::unique_ptr<StopRequests> watchStopRequestsWithoutWindow() override;
};

}  // namespace qr::platform::windows_impl
