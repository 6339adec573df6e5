#pragma once
// The modules of a process on Linux: the distinct files mapped into it
// (/proc/PID/maps), in order of first appearance, its executable first.

#include <string>
#include <string_view>
#include <vector>

#include "platform/process_details.h"

namespace qr::platform::linux_impl {

// The distinct file-backed mappings of a maps file in order of first
// appearance, a " (deleted)" suffix dropped. Anonymous memory is left out,
// also where the kernel shows it under a file-like name (memfd, System V
// shared memory, shared /dev/zero).
std::vector<std::string> parseMappedFiles(std::string_view maps);

// The mapped files as modules, the executable moved to the front when it
// is among them.
std::vector<ModuleEntry> modulesOf(const std::vector<std::string>& mappedFiles, const std::string& executable);

// Reads maps and exe below the process directory dirFd; the system's code
// when maps cannot be read (EACCES for another user's process).
Result<std::vector<ModuleEntry>> readModules(int dirFd);

}  // namespace qr::platform::linux_impl
