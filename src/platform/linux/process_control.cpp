#include "platform/linux/linux_close_batch.h"

#include <poll.h>

#include <cerrno>

#include "platform/linux/x11_close_request.h"

namespace qr::platform::linux_impl {

void requestCloseBatch(const std::vector<LinuxProcessHandle*>& handles, XConnector& connector) {
    std::vector<std::uint32_t> ids;
    ids.reserve(handles.size());
    for (const LinuxProcessHandle* handle : handles) ids.push_back(handle->id());
    const std::vector<bool> asked = requestWindowsCloseX11(ids, connector);
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (!asked[i]) handles[i]->sendCloseSignal();
}

std::vector<bool> waitForExitBatch(const std::vector<LinuxProcessHandle*>& handles, std::chrono::milliseconds limit,
                                   const Platform::ExitNotice& onExit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    std::vector<bool> exited(handles.size(), false);
    std::vector<pollfd> waiting;
    std::vector<std::size_t> index;  // waiting[k] watches handles[index[k]]
    for (std::size_t i = 0; i < handles.size(); ++i) {
        waiting.push_back({handles[i]->pidFd(), POLLIN, 0});
        index.push_back(i);
    }
    while (!waiting.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = poll(waiting.data(), waiting.size(), static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno != EINTR) break;
        // Keep watching only those that have not ended.
        std::size_t kept = 0;
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            if (ready > 0 && waiting[k].revents != 0) {
                exited[index[k]] = (waiting[k].revents & (POLLIN | POLLHUP)) != 0;
                if (exited[index[k]] && onExit) onExit(index[k]);
                continue;
            }
            waiting[kept] = waiting[k];
            index[kept++] = index[k];
        }
        waiting.resize(kept);
        index.resize(kept);
        if (ready == 0 && Clock::now() >= deadline) break;
    }
    return exited;
}

}  // namespace qr::platform::linux_impl
