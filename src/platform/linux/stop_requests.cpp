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

// The write end of the watcher's pipe, for the handlers (-1: none).
std::atomic<int> stopPipeWrite{-1};

// What a byte in the pipe asks.
constexpr char kStopByte = 1;
constexpr char kReloadByte = 2;

void WriteRequest(char byte) {
    const int saved = errno;
    const int fd = stopPipeWrite.load();
    // A full pipe already holds requests: a stop is then still seen, as the
    // reader takes the whole pipe each time.
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

void OnStopSignal(int) { WriteRequest(kStopByte); }
void OnReloadSignal(int) { WriteRequest(kReloadByte); }

class LinuxStopRequests final : public StopRequests {
public:
    LinuxStopRequests(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
    ~LinuxStopRequests() override {
        if (installed_) {
            sigaction(SIGTERM, &oldTerm_, nullptr);
            sigaction(SIGINT, &oldInt_, nullptr);
        }
        if (reloadsWatched_) sigaction(SIGHUP, &oldHup_, nullptr);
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

    bool WatchReloadRequests() override {
        if (reloadsWatched_) return true;
        struct sigaction action {};
        action.sa_handler = OnReloadSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        reloadsWatched_ = sigaction(SIGHUP, &action, &oldHup_) == 0;
        return reloadsWatched_;
    }

    bool TakeReloadRequest() override {
        ReadRequests();
        const bool asked = reloadAsked_;
        reloadAsked_ = false;
        return asked;
    }

    bool WaitFor(std::chrono::milliseconds limit) override {
        ReadRequests();
        if (stopped_) return true;
        if (reloadAsked_) return false;
        pollfd fd{readFd_, POLLIN, 0};
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            const int ready = poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (ready > 0) {
                ReadRequests();
                if (stopped_) return true;
                if (reloadAsked_) return false;
                continue;  // taken by another reader meanwhile
            }
            // A signal of another kind interrupts the wait: wait out the rest.
            if (ready < 0 && errno == EINTR && left.count() > 0) continue;
            return false;
        }
    }

private:
    // Takes every request the pipe holds (it does not block).
    void ReadRequests() {
        char bytes[64];
        for (;;) {
            const ssize_t got = read(readFd_, bytes, sizeof bytes);
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                return;
            }
            for (ssize_t i = 0; i < got; ++i) {
                if (bytes[i] == kStopByte) stopped_ = true;
                else if (bytes[i] == kReloadByte) reloadAsked_ = true;
            }
        }
    }

    int readFd_;
    int writeFd_;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
    struct sigaction oldHup_ {};
    bool installed_ = false;
    bool reloadsWatched_ = false;
    bool stopped_ = false;
    bool reloadAsked_ = false;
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
