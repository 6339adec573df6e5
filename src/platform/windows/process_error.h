#pragma once
// The named error of a system error code from a process operation.

#include <utility>

#include "platform/process_error.h"

namespace qr::platform::windows_impl {

ProcessError processError(ErrorCode code);

// The value of a read, or its system error code as the named error.
template <typename T>
ProcessResult<T> named(Result<T> read) {
    if (!read) return ProcessResult<T>::Failure(processError(read.error()));
    return std::move(*read);
}

}  // namespace qr::platform::windows_impl
