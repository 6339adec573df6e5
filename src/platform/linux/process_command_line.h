#pragma once
// The command line of a process on Linux (/proc/PID/cmdline).

#include <string>
#include <string_view>

#include "platform/result.h"

namespace qr::platform::linux_impl {

// cmdline holds the arguments each ended by a zero byte; they are joined by
// blanks. Zero bytes at the end (a process that shortened its arguments)
// are dropped; an empty argument inside stays as two blanks.
std::string joinCommandLine(std::string_view cmdline);

// Empty for a process without arguments (a kernel thread, a zombie).
Result<std::string> readCommandLine(int dirFd);

}  // namespace qr::platform::linux_impl
