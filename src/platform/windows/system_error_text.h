#pragma once
// The system's text for an error code, as FormatMessageA gives it, without
// the line break that ends it.

#include <string>

#include "platform/result.h"

namespace qr::platform::windows_impl {

std::string systemErrorText(ErrorCode code);

}  // namespace qr::platform::windows_impl
