#include "platform/linux/process_error.h"

#include <cerrno>

#include "platform/linux/own_error_codes.h"
#include "platform/linux/system_facts.h"

namespace qr::platform::linux_impl {

ProcessError processError(ErrorCode code) {
    ProcessError error;
    error.code = code;
    error.text = systemErrorText(code);
    switch (code) {
    case ESRCH: error.kind = ProcessFailure::Gone; break;
    case EACCES:
    case EPERM: error.kind = ProcessFailure::AccessDenied; break;
    case ENOSYS:
    case EOPNOTSUPP: error.kind = ProcessFailure::NotSupported; break;
    case ETIMEDOUT: error.kind = ProcessFailure::TimedOut; break;
    // The kernel gives no process events to this program here.
    case kEventsOutsideFirstNamespace:
    case kEventsNotDelivered: error.kind = ProcessFailure::NotSupported; break;
    default: error.kind = ProcessFailure::Other; break;
    }
    return error;
}

}  // namespace qr::platform::linux_impl
