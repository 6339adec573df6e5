#include "platform/linux/own_error_codes.h"

namespace qr::platform::linux_impl {

std::string ownErrorText(ErrorCode code) {
    switch (code) {
        case kEventsOutsideFirstNamespace:
            return "the kernel reports no process events inside this container or pid namespace";
        case kEventsNotDelivered:
            return "the kernel did not report a program started to try the process events";
        case kElevationUnavailable:
            return "pkexec, which starts programs as administrator, is not installed";
        case kElevationDeclined:
            return "the administrator's password was not given";
        case kElevationRefused:
            return "polkit did not allow the program to run as administrator";
        case kElevationTimedOut:
            return "the administrator's password was not given within 120 seconds";
        default:
            return {};
    }
}

}  // namespace qr::platform::linux_impl
