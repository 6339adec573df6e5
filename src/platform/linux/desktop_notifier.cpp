// Notices through org.freedesktop.Notifications on the session bus, sent by
// one worker thread over a connection made for each notice (notices are
// rare), every connection and call within one time limit.
#include "platform/desktop_notifier.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/linux/bus_connection.h"

namespace qr::platform {
namespace linux_impl {
namespace {

constexpr std::chrono::seconds kSendLimit{3};
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The server's own default display time.
constexpr std::int32_t kServerTimeout = -1;

// DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in XDG_RUNTIME_DIR;
// empty when there is neither (a service of the system manager).
std::string sessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    const std::string socket = std::string(runtime) + "/bus";
    return access(socket.c_str(), F_OK) == 0 ? "unix:path=" + socket : std::string();
}

struct Notice {
    std::string application, key, summary, body;
};

class SessionBusNotifier final : public DesktopNotifier {
public:
    ~SessionBusNotifier() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();  // a send under way ends within its limit
    }

    void Notify(const std::string& application, const std::string& key, const std::string& summary,
                const std::string& body) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back({application, key, summary, body});
            if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
        }
        changed_.notify_all();
    }

    void Flush(std::chrono::milliseconds limit) override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, limit, [this] { return queue_.empty() && !sending_; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Notice notice = std::move(queue_.front());
            queue_.pop_front();
            sending_ = true;
            const auto shown = ids_.find(notice.key);
            const std::uint32_t replaces = shown == ids_.end() ? 0 : shown->second;
            lock.unlock();
            const std::uint32_t id = Send(notice, replaces);
            lock.lock();
            if (id != 0) ids_[notice.key] = id;
            sending_ = false;
            changed_.notify_all();
        }
    }

    // The id the service gave the notice; 0 when it was not shown.
    static std::uint32_t Send(const Notice& notice, std::uint32_t replaces) {
        const std::string address = sessionBusAddress();
        if (address.empty()) return 0;
        BusConnection bus(address, kSendLimit);
        // Arguments: application, the notice it replaces, icon, summary,
        // body, no actions, no hints, the display time.
        BusReply reply = bus.call(kService, kPath, kService, "Notify", "susssasa{sv}i", notice.application.c_str(),
                                  replaces, "", notice.summary.c_str(), notice.body.c_str(), 0u, 0u, kServerTimeout);
        if (!reply.ok()) return 0;
        std::uint32_t id = 0;
        if (sd_bus_message_read(reply.message.get(), "u", &id) < 0) return 0;
        return id;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Notice> queue_;
    bool sending_ = false;
    bool stopping_ = false;
    std::unordered_map<std::string, std::uint32_t> ids_;  // the service's id of each key's last notice
    std::thread worker_;
};

}  // namespace
}  // namespace linux_impl

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier() { return std::make_unique<linux_impl::SessionBusNotifier>(); }

}  // namespace qr::platform
