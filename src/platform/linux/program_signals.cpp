#include "platform/linux/program_signals.h"

#include <signal.h>

#include "platform/linux/stop_requests.h"

namespace qr::platform::linux_impl {

void LinuxProgramSignals::ignoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

std::unique_ptr<StopRequests> LinuxProgramSignals::watchStopRequests() {
    if (auto watcher = WatchTermAndInt()) return watcher;
    return NoStopRequests();
}

}  // namespace qr::platform::linux_impl
