#include "platform/linux/host_identity.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/host_address.h"

namespace qr::platform {

namespace {

std::string LoginName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    char name[256] = {};
    if (getlogin_r(name, sizeof name) == 0) return name;
    return {};
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// The first IPv4 address, as the about box shows one address in dotted form.
std::string FirstAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
    std::string dotted;
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) dotted = text;
    freeaddrinfo(result);
    return dotted;
}

}  // namespace

HostIdentity ReadHostIdentity(std::chrono::milliseconds resolveLimit) {
    HostIdentity identity;
    identity.loginName = LoginName();
    identity.hostName = HostName();
    if (!identity.hostName.empty()) identity.address = ResolveWithLimit(identity.hostName, resolveLimit, FirstAddress);
    return identity;
}

}  // namespace qr::platform
