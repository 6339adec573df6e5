#pragma once
// The named error of a process operation: what kind of failure it was, with
// the system's own code and text, so that callers decide on the kind and
// report the text without knowing any system's numbers.

#include <optional>
#include <string>
#include <utility>

#include "platform/result.h"

namespace qr::platform {

enum class ProcessFailure {
    Gone,          // no such process (any more), or another one now has its id
    AccessDenied,  // the system refuses this program the operation
    NotSupported,  // the system has no such operation
    TimedOut,      // the system did not answer in time
    Other,
};

struct ProcessError {
    ProcessFailure kind = ProcessFailure::Other;
    ErrorCode code = 0;  // the system's code
    std::string text;    // the system's text for it, as the system gives it
};

template <typename T>
using ProcessResult = Result<T, ProcessError>;

// Outcome of a process operation that yields nothing but may fail.
struct [[nodiscard]] ProcessStatus {
    std::optional<ProcessError> error;
    bool ok() const { return !error.has_value(); }
    explicit operator bool() const { return ok(); }
    static ProcessStatus Success() { return {}; }
    static ProcessStatus Failure(ProcessError e) { return {std::move(e)}; }
};

}  // namespace qr::platform
