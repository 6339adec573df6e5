#pragma once
// The named error of an errno from a process operation.

#include "platform/process_error.h"

namespace qr::platform::linux_impl {

ProcessError processError(ErrorCode code);

}  // namespace qr::platform::linux_impl
