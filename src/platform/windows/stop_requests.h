#pragma once
// Ctrl+C, Ctrl+Break and the console's close as requests to end the
// program: while the watcher lives, they only wake its wait.

#include <memory>

#include "platform/platform.h"

namespace qr::platform::windows_impl {

// One watcher at a time (the console's handler has no object of its own);
// null when the handler cannot be set up.
std::unique_ptr<StopRequests> WatchConsoleStops();

}  // namespace qr::platform::windows_impl
