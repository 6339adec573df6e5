#pragma once
// Stopping a process where it stands and letting it go on. The process is
// named by its id and the identity a handle gave it (ProcessHandle's
// startTime), so a reused id is never stopped.

#include <cstdint>
#include <optional>

#include "platform/process_error.h"

namespace qr::platform {

// Stops every thread of the process (SIGSTOP on Linux, the native suspend
// on Windows). A process that is no longer the one meant fails as gone.
ProcessStatus SuspendProcess(std::uint32_t id, std::uint64_t identity);
// Lets a stopped process run again (SIGCONT, the native resume).
ProcessStatus ResumeProcess(std::uint32_t id, std::uint64_t identity);
// Whether the system shows the process as stopped (state 'T' on Linux);
// nothing where the system does not tell, and the caller keeps track of
// what it suspended itself.
std::optional<bool> IsProcessSuspended(std::uint32_t id);

}  // namespace qr::platform
