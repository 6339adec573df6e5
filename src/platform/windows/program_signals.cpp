#include "platform/windows/program_signals.h"

#include "platform/windows/stop_requests.h"

namespace qr::platform::windows_impl {

std::unique_ptr<StopRequests> WindowsProgramSignals::watchStopRequests() {
    if (auto watcher = WatchConsoleStops()) return watcher;
    return NoStopRequests();
}

}  // namespace qr::platform::windows_impl
