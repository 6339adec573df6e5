#include "platform/linux/internet_connection.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

#include "platform/host_address.h"

namespace qr::platform {
namespace {

// The name look-up when no interface is up; a resolver that cannot reach
// its server usually fails at once.
constexpr std::chrono::milliseconds kResolveLimit{2000};

bool IsLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

// "loopback" when host has a loopback address among its addresses.
std::string LoopbackAnswer(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0) return {};
    bool loopback = false;
    for (const addrinfo* entry = result; entry != nullptr && !loopback; entry = entry->ai_next)
        loopback = entry->ai_addr != nullptr && IsLoopback(entry->ai_addr);
    freeaddrinfo(result);
    return loopback ? "loopback" : "";
}

}  // namespace

bool HasConnectedInterface(const std::vector<NetworkInterface>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const NetworkInterface& entry) { return entry.up && entry.running && !entry.loopback; });
}

std::string HostOfWebHost(const std::string& webHost) {
    if (!webHost.empty() && webHost.front() == '[') {
        const std::size_t close = webHost.find(']');
        return close == std::string::npos ? webHost.substr(1) : webHost.substr(1, close - 1);
    }
    const std::size_t colon = webHost.find(':');
    // Two colons or more: an IPv6 address without brackets, which has no port.
    if (colon == std::string::npos || webHost.find(':', colon + 1) != std::string::npos) return webHost;
    return webHost.substr(0, colon);
}

bool ResolvesToLoopback(const std::string& host, std::chrono::milliseconds limit) {
    if (host.empty()) return false;
    return !ResolveWithLimit(host, limit, LoopbackAnswer).empty();
}

std::vector<NetworkInterface> ReadNetworkInterfaces() {
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return interfaces;
    // The list has one entry per address: the flags are the interface's.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const std::string name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        const bool known = std::any_of(interfaces.begin(), interfaces.end(),
                                       [&](const NetworkInterface& seen) { return seen.name == name; });
        if (known) continue;
        const unsigned flags = entry->ifa_flags;
        interfaces.push_back({name, (flags & IFF_UP) != 0, (flags & IFF_RUNNING) != 0, (flags & IFF_LOOPBACK) != 0});
    }
    freeifaddrs(list);
    return interfaces;
}

bool HasInternetConnection(const std::string& webHost) {
    if (HasConnectedInterface(ReadNetworkInterfaces())) return true;
    return ResolvesToLoopback(HostOfWebHost(webHost), kResolveLimit);
}

}  // namespace qr::platform
