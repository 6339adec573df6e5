#pragma once
// Whether the computer has a way to the Internet: a network interface other
// than loopback that is up, or a web host that lives on this computer (a
// name or address that resolves to a loopback address), which is reached
// without any network.

#include <chrono>
#include <string>
#include <vector>

namespace qr::platform {

// A network interface's state, as the kernel's interface flags give it.
struct NetworkInterface {
    std::string name;
    bool up = false;       // switched on (IFF_UP)
    bool running = false;  // operational, with a carrier (IFF_RUNNING)
    bool loopback = false;
};

// An interface that leads off this computer is up and running.
bool HasConnectedInterface(const std::vector<NetworkInterface>& interfaces);

// The host name or address of a web host as configured: "name",
// "name:port", "[v6 address]:port" or a bare IPv6 address.
std::string HostOfWebHost(const std::string& webHost);

// host resolves to a loopback address (127.0.0.0/8 or ::1) within limit.
bool ResolvesToLoopback(const std::string& host, std::chrono::milliseconds limit);

// The system's interfaces, one entry per interface.
std::vector<NetworkInterface> ReadNetworkInterfaces();

// The whole question: a connected interface, or else a web host on this computer.
bool HasInternetConnection(const std::string& webHost);

}  // namespace qr::platform
