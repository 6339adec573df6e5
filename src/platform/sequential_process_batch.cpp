// The batch wait for systems that have no better way than one process
// after the other.
#include <algorithm>

#include "platform/process_control.h"

namespace qr::platform {

std::vector<bool> WaitForAllInTurn(const std::vector<ControlledProcess*>& handles, std::chrono::milliseconds limit,
                                   const ExitNotice& onExit) {
    using Clock = std::chrono::steady_clock;
    // One deadline for all. The handles are looked at in turn, and a short
    // wait on the first one still running stands in for a wait on all, so
    // that each exit is seen within a slice of when it happened.
    constexpr auto kSlice = std::chrono::milliseconds(10);
    const auto deadline = Clock::now() + limit;
    std::vector<bool> exited(handles.size(), false);
    std::size_t running = handles.size();
    for (;;) {
        std::size_t firstRunning = handles.size();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (exited[i]) continue;
            if (handles[i]->waitForExit(std::chrono::milliseconds(0)) == WaitOutcome::Exited) {
                exited[i] = true;
                --running;
                if (onExit) onExit(i);
            } else if (firstRunning == handles.size()) {
                firstRunning = i;
            }
        }
        const auto now = Clock::now();
        if (running == 0 || now >= deadline) return exited;
        // Rounded up: the limit is never cut short.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        handles[firstRunning]->waitForExit(std::min(left, kSlice));
    }
}

}  // namespace qr::platform
