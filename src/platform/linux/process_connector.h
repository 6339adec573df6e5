#pragma once
// The kernel's process connector (netlink): exec events of every process,
// for a reader with CAP_NET_ADMIN.

#include <memory>

#include "platform/linux/own_error_codes.h"
#include "platform/platform.h"

namespace qr::platform::linux_impl {

// Subscribed at once and tried with a short program of its own, whose exec
// must be reported; fails with the errno of the refusal or one of the
// platform's own codes (kEventsOutsideFirstNamespace, kEventsNotDelivered).
Result<std::unique_ptr<ProcessEvents>> openProcessConnector();

}  // namespace qr::platform::linux_impl
