#include "platform/windows/process_error.h"

#include <windows.h>

#include "platform/windows/system_facts.h"

namespace qr::platform::windows_impl {

ProcessError processError(ErrorCode code) {
    ProcessError error;
    error.code = code;
    error.text = errorTextOf(code);
    switch (code) {
        // OpenProcess of an id no process has.
        case ERROR_INVALID_PARAMETER: error.kind = ProcessFailure::Gone; break;
        case ERROR_ACCESS_DENIED: error.kind = ProcessFailure::AccessDenied; break;
        case ERROR_NOT_SUPPORTED:
        case ERROR_CALL_NOT_IMPLEMENTED: error.kind = ProcessFailure::NotSupported; break;
        case WAIT_TIMEOUT:
        case ERROR_TIMEOUT: error.kind = ProcessFailure::TimedOut; break;
        default: error.kind = ProcessFailure::Other; break;
    }
    return error;
}

}  // namespace qr::platform::windows_impl
