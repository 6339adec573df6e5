#pragma once
// A path split into folder, base name and extension as the C runtime's path
// split does it (the extension starts at the last dot of the file name).

#include <string_view>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

PathParts splitLinuxPath(std::string_view path);

}  // namespace qr::platform::linux_impl
