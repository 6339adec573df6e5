#pragma once
// The close request and the wait for many processes at once: one look at
// the display's windows for all of them, one poll over all their pidfds.

#include <chrono>
#include <vector>

#include "platform/linux/linux_process_handle.h"

namespace qr::platform::linux_impl {

// Asks each process to close: WM_DELETE_WINDOW to its windows that take it,
// SIGTERM (the platform's standard close request) to a process without one
// or when the display does not answer in time.
void requestCloseBatch(const std::vector<LinuxProcessHandle*>& handles, XConnector& connector);

// Waits until every process has exited or limit has passed; element i tells
// whether handles[i] exited. onExit, when given, hears i as soon as
// handles[i] is seen to have exited.
std::vector<bool> waitForExitBatch(const std::vector<LinuxProcessHandle*>& handles, std::chrono::milliseconds limit,
                                   const Platform::ExitNotice& onExit);

}  // namespace qr::platform::linux_impl
