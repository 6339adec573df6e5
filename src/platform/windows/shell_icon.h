#pragma once
// The icon the shell shows for a file (an executable's own icon resource,
// or the generic one), as pixels for the window side.

#include <optional>
#include <string>

#include "platform/platform.h"

namespace qr::platform::windows_impl {

// The shell's large icon of the file; empty when the shell has none or it
// cannot be read back as a colour bitmap.
std::optional<IconImage> readShellIconOf(const std::string& path);

}  // namespace qr::platform::windows_impl
