#pragma once
// The named error of a system error code from a process operation.

#include "platform/process_error.h"

namespace qr::platform::windows_impl {

ProcessError processError(ErrorCode code);

}  // namespace qr::platform::windows_impl
