#include "platform/linux/bus_connection.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace qr::platform::linux_impl {
namespace {

constexpr const char* kDefaultSystemBus = "unix:path=/run/dbus/system_bus_socket";

std::uint64_t microseconds(std::chrono::steady_clock::duration d) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    return us > 0 ? static_cast<std::uint64_t>(us) : 0;
}

// Where a pending call leaves its reply.
struct PendingReply {
    sd_bus_message* reply = nullptr;
    bool done = false;
};

int onReply(sd_bus_message* m, void* userdata, sd_bus_error* /*error*/) {
    auto* pending = static_cast<PendingReply*>(userdata);
    pending->reply = sd_bus_message_ref(m);
    pending->done = true;
    return 1;
}

BusReply failure(int error) {
    BusReply reply;
    reply.error = error < 0 ? error : -EIO;
    return reply;
}

}  // namespace

std::string systemBusAddress() {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address != nullptr && *address != '\0' ? address : kDefaultSystemBus;
}

BusConnection::BusConnection(const std::string& address, std::chrono::milliseconds limit)
    : deadline_(std::chrono::steady_clock::now() + limit) {
    startError_ = sd_bus_new(&bus_);
    if (startError_ >= 0) startError_ = sd_bus_set_address(bus_, address.c_str());
    if (startError_ >= 0) startError_ = sd_bus_set_bus_client(bus_, 1);
    // Hello and every call time out at the limit at the latest.
    if (startError_ >= 0) startError_ = sd_bus_set_method_call_timeout(bus_, microseconds(limit));
    if (startError_ >= 0) startError_ = sd_bus_start(bus_);
    if (startError_ > 0) startError_ = 0;
}

BusConnection::~BusConnection() {
    // Closed without a flush, which would wait without a limit.
    if (bus_ != nullptr) sd_bus_close_unref(bus_);
}

bool BusConnection::ready() const { return bus_ != nullptr && sd_bus_is_ready(bus_) > 0; }

BusReply BusConnection::call(const char* destination, const char* path, const char* interface, const char* member,
                             const char* signature, ...) {
    if (startError_ != 0) return failure(startError_);
    sd_bus_message* request = nullptr;
    int r = sd_bus_message_new_method_call(bus_, &request, destination, path, interface, member);
    if (r >= 0) {
        va_list arguments;
        va_start(arguments, signature);
        r = sd_bus_message_appendv(request, signature, arguments);
        va_end(arguments);
    }
    BusReply reply = r >= 0 ? await(request) : failure(r);
    sd_bus_message_unref(request);
    return reply;
}

BusReply BusConnection::await(sd_bus_message* request) {
    PendingReply pending;
    sd_bus_slot* slot = nullptr;
    auto remaining = [this] { return deadline_ - std::chrono::steady_clock::now(); };
    int r = sd_bus_call_async(bus_, &slot, request, onReply, &pending, microseconds(remaining()));
    while (r >= 0 && !pending.done) {
        r = sd_bus_process(bus_, nullptr);
        if (r != 0 || pending.done) continue;
        if (remaining() <= std::chrono::steady_clock::duration::zero()) r = -ETIMEDOUT;
        else if ((r = sd_bus_wait(bus_, microseconds(remaining()))) == -EINTR) r = 0;
    }
    sd_bus_slot_unref(slot);  // a call still pending is forgotten
    if (!pending.done) return failure(r);

    BusReply reply;
    reply.message.reset(pending.reply);
    if (const sd_bus_error* error = sd_bus_message_get_error(pending.reply)) {
        reply.error = -sd_bus_error_get_errno(error);
        if (reply.error == 0) reply.error = -EIO;
        reply.errorName = error->name != nullptr ? error->name : "";
        reply.errorText = error->message != nullptr ? error->message : "";
    }
    return reply;
}

}  // namespace qr::platform::linux_impl
