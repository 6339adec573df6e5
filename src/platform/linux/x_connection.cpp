#include "platform/linux/x_connection.h"

#include <poll.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

#include <cerrno>
#include <condition_variable>
#include <system_error>
#include <thread>

namespace qr::platform::linux_impl {

// What the connecting thread and the caller share. The thread owns it with
// the caller, so a caller that gave up may go away first.
struct PendingConnect {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
    int screen = 0;
};

namespace {

xcb_window_t rootOf(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && it.rem > 0; ++i) xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : XCB_NONE;
}

}  // namespace

XConnection::XConnection(xcb_connection_t* connection, int screen, Clock::time_point deadline)
    : connection_(connection), root_(rootOf(connection, screen)), deadline_(deadline) {}

XConnection::~XConnection() { xcb_disconnect(connection_); }

void* XConnection::awaitReply(unsigned int sequence) {
    if (!usable_) return nullptr;
    if (xcb_flush(connection_) <= 0) {
        usable_ = false;
        return nullptr;
    }
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Reads what has arrived without blocking.
        if (xcb_poll_for_reply(connection_, sequence, &reply, &error) != 0) {
            std::free(error);
            return reply;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (xcb_connection_has_error(connection_) != 0 || left.count() <= 0) break;
        pollfd entry{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    }
    usable_ = false;
    return nullptr;
}

bool XConnection::sync() {
    return wait<xcb_get_input_focus_reply_t>(xcb_get_input_focus(connection_).sequence) != nullptr;
}

XConnector::~XConnector() = default;

std::unique_ptr<XConnection> XConnector::connect(std::chrono::milliseconds connectLimit,
                                                 std::chrono::milliseconds workLimit) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return nullptr;
    std::lock_guard<std::mutex> guard(mutex_);
    if (hanging_) {
        std::lock_guard<std::mutex> lock(hanging_->mutex);
        if (!hanging_->finished) return nullptr;
    }
    hanging_.reset();

    auto pending = std::make_shared<PendingConnect>();
    try {
        std::thread([pending, name = std::string(display)] {
            int screen = 0;
            xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->finished = true;
            if (pending->abandoned) {
                xcb_disconnect(connection);
                return;
            }
            pending->connection = connection;
            pending->screen = screen;
            pending->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;  // no thread to spare: as without a display
    }

    std::unique_lock<std::mutex> lock(pending->mutex);
    if (!pending->done.wait_for(lock, connectLimit, [&] { return pending->finished; })) {
        pending->abandoned = true;
        hanging_ = pending;
        return nullptr;
    }
    if (xcb_connection_has_error(pending->connection) != 0) {
        xcb_disconnect(pending->connection);
        return nullptr;
    }
    return std::make_unique<XConnection>(pending->connection, pending->screen,
                                         XConnection::Clock::now() + workLimit);
}

}  // namespace qr::platform::linux_impl
