#pragma once
// The network on Linux.

#include "platform/network.h"

namespace qr::platform::linux_impl {

class LinuxNetwork final : public Network {
public:
    HostIdentity hostIdentity(std::chrono::milliseconds resolveLimit) override;
    bool hasInternetConnection(const std::string& webHost) override;
};

}  // namespace qr::platform::linux_impl
