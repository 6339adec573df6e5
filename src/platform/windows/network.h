#pragma once
// The network on Windows.

#include "platform/network.h"

namespace qr::platform::windows_impl {

class WindowsNetwork final : public Network {
public:
    HostIdentity hostIdentity(std::chrono::milliseconds resolveLimit) override;
    bool hasInternetConnection(const std::string& webHost) override;
};

}  // namespace qr::platform::windows_impl
