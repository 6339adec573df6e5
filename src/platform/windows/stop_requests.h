#pragma once
// Requests to end the program from outside: Ctrl+C, Ctrl+Break, the
// console's close, logoff and shutdown, and for a run without a window of
// its own also the close and session-end messages to a hidden top-level
// window (what taskkill without /F and the end of the session send). While
// the watcher lives they only wake its wait.

#include <memory>

#include "platform/platform.h"

namespace qr::platform::windows_impl {

// One watcher at a time (the console's handler has no object of its own);
// null when neither the handler nor the window can be set up.
// hiddenWindow: the run has no window that such messages would reach.
std::unique_ptr<StopRequests> WatchStopRequests(bool hiddenWindow);

}  // namespace qr::platform::windows_impl
