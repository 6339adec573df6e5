#include "platform/windows/host_identity.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include "platform/host_address.h"

namespace qr::platform {

namespace {

std::string LoginName() {
    char name[256] = {};
    DWORD size = sizeof name;
    if (!GetUserNameA(name, &size)) return {};
    return name;
}

std::string FirstAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) return {};
    char text[INET_ADDRSTRLEN] = {};
    auto* address = reinterpret_cast<sockaddr_in*>(result->ai_addr);
    std::string dotted;
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) dotted = text;
    freeaddrinfo(result);
    return dotted;
}

}  // namespace

HostIdentity ReadHostIdentity(std::chrono::milliseconds resolveLimit) {
    HostIdentity identity;
    identity.loginName = LoginName();
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return identity;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) {
        identity.hostName = name;
        // The socket library stays started until the look-up has ended, however late.
        WSAStartup(MAKEWORD(2, 0), &data);
        identity.address = ResolveWithLimit(identity.hostName, resolveLimit, [](const std::string& host) {
            std::string address = FirstAddress(host);
            WSACleanup();
            return address;
        });
    }
    WSACleanup();
    return identity;
}

}  // namespace qr::platform
