#pragma once
// The named error of an errno from a process operation.

#include <utility>

#include "platform/process_error.h"

namespace qr::platform::linux_impl {

ProcessError processError(ErrorCode code);

// The value of a read, or its errno as the named error.
template <typename T>
ProcessResult<T> named(Result<T> read) {
    if (!read) return ProcessResult<T>::Failure(processError(read.error()));
    return std::move(*read);
}

}  // namespace qr::platform::linux_impl
