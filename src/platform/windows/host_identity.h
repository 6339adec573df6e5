#pragma once
// The login name, host name and the host's first address.

#include <chrono>

#include "platform/platform.h"

namespace qr::platform {

HostIdentity ReadHostIdentity(std::chrono::milliseconds resolveLimit);

}  // namespace qr::platform
