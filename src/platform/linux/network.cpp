#include "platform/linux/network.h"

#include "platform/linux/host_identity.h"
#include "platform/linux/internet_connection.h"

namespace qr::platform::linux_impl {

HostIdentity LinuxNetwork::hostIdentity(std::chrono::milliseconds resolveLimit) { return ReadHostIdentity(resolveLimit); }

bool LinuxNetwork::hasInternetConnection(const std::string& webHost) { return HasInternetConnection(webHost); }

}  // namespace qr::platform::linux_impl
