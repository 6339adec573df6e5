#pragma once
// A connection to the X display that never makes its caller wait past a
// deadline: the connection is made on a thread that is given up when the
// server does not finish the handshake in time, and every reply is awaited
// with poll. A server that accepts connections but never answers (a stopped
// one) costs the caller at most the limits given here.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace qr::platform::linux_impl {

struct PendingConnect;

// Reply structures come from malloc.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XReply = std::unique_ptr<Reply, FreeReply>;

class XConnection {
public:
    using Clock = std::chrono::steady_clock;

    XConnection(xcb_connection_t* connection, int screen, Clock::time_point deadline);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    // False once the server broke the connection or let a reply time out;
    // every later wait then fails at once.
    bool usable() const { return usable_; }

    // The reply of a request sent on this connection, or null when the
    // server answered with an error, the deadline passed or the connection
    // broke.
    template <typename Reply>
    XReply<Reply> wait(unsigned int sequence) {
        return XReply<Reply>(static_cast<Reply*>(awaitReply(sequence)));
    }
    // Waits until the server has answered everything sent so far; false
    // when it did not within the deadline.
    bool sync();

private:
    void* awaitReply(unsigned int sequence);

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    Clock::time_point deadline_;
    bool usable_ = true;
};

// Makes the connections of one platform. When an earlier handshake never
// finished, no new one is tried while that one still hangs, so a stopped
// server costs one thread, not one per close request.
class XConnector {
public:
    XConnector() = default;
    ~XConnector();
    XConnector(const XConnector&) = delete;
    XConnector& operator=(const XConnector&) = delete;

    // Connects to $DISPLAY within connectLimit; the connection's replies
    // must then all come within workLimit. Null without a display, when it
    // refuses, or when it does not answer in time.
    std::unique_ptr<XConnection> connect(std::chrono::milliseconds connectLimit, std::chrono::milliseconds workLimit);

private:
    std::mutex mutex_;
    std::shared_ptr<PendingConnect> hanging_;  // a handshake given up on
};

}  // namespace qr::platform::linux_impl
