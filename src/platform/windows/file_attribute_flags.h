#pragma once
// The system's file attribute flags (FILE_ATTRIBUTE_...) as the platform's
// named facts.

#include <windows.h>

#include "platform/file_attributes.h"

namespace qr::platform::windows_impl {

// Each flag that has a fact; the others are left out.
FileAttributes fileAttributesOf(DWORD flags);

}  // namespace qr::platform::windows_impl
