#pragma once
// The system's platform for a platform test: one object with every role.

#include <memory>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

struct SystemOwner {
    std::unique_ptr<SystemPlatform> owned = CreateSystemPlatform();
};

struct TestSystem : SystemOwner, PlatformRoles {
    TestSystem() : PlatformRoles(owned->roles()) {}
};

}  // namespace qr::platform::linux_impl
