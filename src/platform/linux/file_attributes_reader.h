#pragma once
// A file's attribute record from statx, in the facts the file data page
// knows.

#include <string>

#include "platform/file_attributes.h"
#include "platform/result.h"

namespace qr::platform::linux_impl {

// Size, the birth time as creation time (the change time where the file
// system keeps none), and the facts: ReadOnly when nobody may write, Hidden
// for a name that starts with a dot, Directory, Device for device files,
// ReparsePoint for a symbolic link (not followed), Sparse when fewer blocks
// than the size are allocated, Compressed and Encrypted as the file system
// marks them, Normal when none of these apply.
Result<FileAttributeData> readFileAttributes(const std::string& path);

}  // namespace qr::platform::linux_impl
