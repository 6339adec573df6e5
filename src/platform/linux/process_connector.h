#pragma once
// The kernel's process connector (netlink): exec events of every process,
// for a reader with CAP_NET_ADMIN.

#include <memory>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

// Subscribed at once; fails with the errno of the refusal.
Result<std::unique_ptr<ProcessEvents>> openProcessConnector();

}  // namespace qr::platform::linux_impl
