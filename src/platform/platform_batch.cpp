// The batch forms of the per-process operations, for systems that have no
// better way than one process after the other.
#include "platform/platform.h"

namespace qr::platform {

void Platform::requestCloseAll(const std::vector<ProcessHandle*>& handles) {
    for (ProcessHandle* handle : handles) handle->requestClose();
}

std::vector<bool> Platform::waitForAllExit(const std::vector<ProcessHandle*>& handles,
                                           std::chrono::milliseconds limit) {
    // One deadline for all: each wait gets only what is left of it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<bool> exited(handles.size(), false);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        exited[i] = handles[i]->waitForExit(std::max(left, std::chrono::milliseconds(0))) == WaitOutcome::Exited;
    }
    return exited;
}

}  // namespace qr::platform
