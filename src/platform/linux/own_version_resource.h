#pragma once
// The program's own version information on Linux, where its file has no
// version resource: the version compiled into it.

#include <string>

#include "platform/process_details.h"

namespace qr::platform::linux_impl {

// fileName: the program file's name ("quietreaper").
FileVersionResource ownVersionResource(const std::string& fileName);

}  // namespace qr::platform::linux_impl
