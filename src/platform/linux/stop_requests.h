#pragma once
// SIGTERM and SIGINT as requests to end the program, and SIGHUP, once asked
// for, as a request to read the settings again: while the watcher lives,
// each signal only wakes its wait (through a pipe the handlers write to),
// whichever thread the system gives it to.

#include <memory>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

// One watcher at a time: a signal handler has no object of its own, so the
// pipe it writes to is kept where the handler finds it. Null when the pipe
// or the handlers cannot be set up.
std::unique_ptr<StopRequests> WatchTermAndInt();

}  // namespace qr::platform::linux_impl
