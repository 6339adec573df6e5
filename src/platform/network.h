#pragma once
// The network role: who and where this computer is, and whether the
// Internet can be reached.

#include <chrono>
#include <string>

namespace qr::platform {

// Who runs the program and on which computer, for the about box. An empty
// field is one the system could not tell (within the time limit, for the
// address).
struct HostIdentity {
    std::string loginName;
    std::string hostName;
    std::string address;  // the host name's first address, dotted decimal
};

class Network {
public:
    virtual ~Network() = default;

    // The login name, the computer's name and its first address; the name
    // look-up ends after resolveLimit at the latest.
    virtual HostIdentity hostIdentity(std::chrono::milliseconds resolveLimit) = 0;
    // Whether the computer is connected to the Internet, asked before a
    // check that should be made at once. webHost is the web host to be
    // reached, as configured ("name" or "name:port"). A system that cannot
    // tell answers true and lets the check be tried.
    virtual bool hasInternetConnection(const std::string& webHost) = 0;
};

}  // namespace qr::platform
