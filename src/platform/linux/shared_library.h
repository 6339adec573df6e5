#pragma once
// A shared library opened with the dynamic loader.

#include <string>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

// Opens the library at path with every symbol bound at once, so a missing
// symbol shows here and not in the middle of a run.
ProgramLibraryOpen openSharedLibrary(const std::string& path);

}  // namespace qr::platform::linux_impl
