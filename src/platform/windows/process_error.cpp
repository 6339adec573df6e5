#include "platform/windows/process_error.h"

#include <windows.h>
#include <wbemcli.h>

#include "platform/windows/system_facts.h"

namespace qr::platform::windows_impl {
namespace {

// The HRESULTs of the process-start notifications (WMI's refusals, and
// the wait for its answer).
ProcessFailure hresultFailure(ErrorCode code) {
    const auto is = [code](auto hr) { return code == static_cast<ErrorCode>(static_cast<HRESULT>(hr)); };
    if (is(E_ACCESSDENIED) || is(WBEM_E_ACCESS_DENIED)) return ProcessFailure::AccessDenied;
    if (is(WBEM_E_INVALID_CLASS) || is(WBEM_E_NOT_SUPPORTED)) return ProcessFailure::NotSupported;
    if (is(HRESULT_FROM_WIN32(ERROR_TIMEOUT)) || is(WBEM_E_TIMED_OUT)) return ProcessFailure::TimedOut;
    return ProcessFailure::Other;
}

}  // namespace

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
        default: error.kind = hresultFailure(code); break;
    }
    return error;
}

}  // namespace qr::platform::windows_impl
