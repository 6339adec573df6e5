#include "platform/windows/network.h"

#include <windows.h>
#include <wininet.h>

#include "platform/windows/host_identity.h"

namespace qr::platform::windows_impl {

HostIdentity WindowsNetwork::hostIdentity(std::chrono::milliseconds resolveLimit) {
    return ReadHostIdentity(resolveLimit);
}

bool WindowsNetwork::hasInternetConnection(const std::string& webHost) {
    // The system's own view of its connections; the host plays no part in it.
    static_cast<void>(webHost);
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

}  // namespace qr::platform::windows_impl
