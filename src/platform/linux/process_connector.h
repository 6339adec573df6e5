#pragma once
// The kernel's process connector (netlink): exec events of every process,
// for a reader with CAP_NET_ADMIN.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

// The kernel reports process events only to readers in the first pid and
// user namespaces; it takes another's subscription without a word.
inline constexpr ErrorCode kEventsOutsideFirstNamespace = -4001;
// Subscribed, but a program started to try it was not reported in time.
inline constexpr ErrorCode kEventsNotDelivered = -4002;

// The text for one of the codes above; empty for any other code.
std::string processConnectorErrorText(ErrorCode code);

// Subscribed at once and tried with a short program of its own, whose exec
// must be reported; fails with the errno of the refusal or a code above.
Result<std::unique_ptr<ProcessEvents>> openProcessConnector();

}  // namespace qr::platform::linux_impl
