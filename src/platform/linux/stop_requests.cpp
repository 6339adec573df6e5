#include "platform/linux/stop_requests.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace qr::platform::linux_impl {
namespace {

// The write end of the watcher's pipe, for the handler (-1: none).
std::atomic<int> stopPipeWrite{-1};

void OnStopSignal(int) {
    const int saved = errno;
    const int fd = stopPipeWrite.load();
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a request; nothing is lost.
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

class LinuxStopRequests final : public StopRequests {
public:
    LinuxStopRequests(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
    ~LinuxStopRequests() override {
        if (installed_) {
            sigaction(SIGTERM, &oldTerm_, nullptr);
            sigaction(SIGINT, &oldInt_, nullptr);
        }
        // The slot is let go only by the watcher that holds it.
        int mine = writeFd_;
        stopPipeWrite.compare_exchange_strong(mine, -1);
        close(readFd_);
        close(writeFd_);
    }

    bool Install() {
        int expected = -1;
        if (!stopPipeWrite.compare_exchange_strong(expected, writeFd_)) return false;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (sigaction(SIGTERM, &action, &oldTerm_) != 0) return false;
        if (sigaction(SIGINT, &action, &oldInt_) != 0) {
            sigaction(SIGTERM, &oldTerm_, nullptr);
            return false;
        }
        installed_ = true;
        return true;
    }

    bool WaitFor(std::chrono::milliseconds limit) override {
        if (stopped_) return true;
        pollfd fd{readFd_, POLLIN, 0};
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            const int ready = poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (ready > 0) {
                stopped_ = true;
                return true;
            }
            // A signal of another kind interrupts the wait: wait out the rest.
            if (ready < 0 && errno == EINTR && left.count() > 0) continue;
            return false;
        }
    }

private:
    int readFd_;
    int writeFd_;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
    bool installed_ = false;
    bool stopped_ = false;
};

}  // namespace

std::unique_ptr<StopRequests> WatchTermAndInt() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    auto watcher = std::make_unique<LinuxStopRequests>(fds[0], fds[1]);
    if (!watcher->Install()) return nullptr;  // the destructor puts back what was changed
    return watcher;
}

}  // namespace qr::platform::linux_impl
