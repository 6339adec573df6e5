#include "platform/host_address.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qr::platform {

std::string ResolveWithLimit(const std::string& host, std::chrono::milliseconds limit,
                             std::function<std::string(const std::string&)> resolve) {
    // Shared with the resolving thread, which may outlive this call.
    struct Answer {
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        std::string address;
    };
    auto answer = std::make_shared<Answer>();
    std::thread([answer, host, resolve = std::move(resolve)] {
        std::string address = resolve(host);
        std::lock_guard lock(answer->mutex);
        answer->address = std::move(address);
        answer->ready = true;
        answer->done.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    if (!answer->done.wait_for(lock, limit, [&] { return answer->ready; })) return {};
    return answer->address;
}

}  // namespace qr::platform
