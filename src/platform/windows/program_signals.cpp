#include "platform/windows/program_signals.h"

#include "platform/windows/stop_requests.h"

namespace qr::platform::windows_impl {

std::unique_ptr<StopRequests> WindowsProgramSignals::watchStopRequests() {
    if (auto watcher = WatchStopRequests(false)) return watcher;
    return NoStopRequests();
}

std::unique_ptr<StopRequests> WindowsProgramSignals::watchStopRequestsWithoutWindow() {
    if (auto watcher = WatchStopRequests(true)) return watcher;
    return NoStopRequests();
}

}  // namespace qr::platform::windows_impl
