#pragma once
// One D-Bus connection whose every wait ends at a deadline: connecting,
// authenticating and each method call together get one time limit, so a
// bus or a peer that never answers cannot hold the caller.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

#include <systemd/sd-bus.h>

namespace qr::platform::linux_impl {

// The system bus's address: DBUS_SYSTEM_BUS_ADDRESS, else the standard socket.
std::string systemBusAddress();

struct BusMessageRelease {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using BusMessagePtr = std::unique_ptr<sd_bus_message, BusMessageRelease>;

// The answer to one call: the reply, or why there is none (a negative
// errno, and the bus's error name and text when the peer answered with an
// error).
struct BusReply {
    BusMessagePtr message;
    int error = 0;
    std::string errorName;
    std::string errorText;
    bool ok() const { return error == 0; }
};

class BusConnection {
public:
    // Starts connecting to address; the deadline counts from here.
    BusConnection(const std::string& address, std::chrono::milliseconds limit);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // 0 when the connection could be started, else a negative errno.
    int startError() const { return startError_; }
    // The connection is authenticated and has its name on the bus.
    bool ready() const;

    // Calls member of interface on path at destination, with one argument
    // of D-Bus type signature ("u", "s") and value, and waits for the reply
    // until the deadline.
    BusReply call(const char* destination, const char* path, const char* interface, const char* member,
                  const char* signature, ...);

private:
    BusReply await(sd_bus_message* request);

    sd_bus* bus_ = nullptr;
    int startError_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace qr::platform::linux_impl
