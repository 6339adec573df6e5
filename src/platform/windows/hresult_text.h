#pragma once
// The text for a COM or WMI failure code (an HRESULT): the system's own
// where it has one, and the code itself, which names it exactly.

#include <string>

#include "platform/result.h"

namespace qr::platform::windows_impl {

// A failure code (negative as an ErrorCode); without a trailing line break.
std::string hresultText(ErrorCode code);

}  // namespace qr::platform::windows_impl
