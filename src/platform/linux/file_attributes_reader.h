#pragma once
// A file's attribute record from statx, in the flags the file data page
// knows.

#include <string>

#include "platform/file_attributes.h"
#include "platform/result.h"

namespace qr::platform::linux_impl {

// Size, the birth time as creation time (the change time where the file
// system keeps none), and the flags: READONLY when nobody may write,
// HIDDEN for a name that starts with a dot, DIRECTORY, DEVICE for device
// files, REPARSE_POINT for a symbolic link (not followed), SPARSE when fewer
// blocks than the size are allocated, COMPRESSED and ENCRYPTED as the file
// system marks them, NORMAL when none of these apply.
Result<FileAttributeData> readFileAttributes(const std::string& path);

}  // namespace qr::platform::linux_impl
