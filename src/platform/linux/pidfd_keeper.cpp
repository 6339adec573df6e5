#include "platform/linux/pidfd_keeper.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

namespace qr::platform::linux_impl {

PidfdKeeper::~PidfdKeeper() {
    for (const auto& [id, kept] : kept_) close(kept.fd);
}

void PidfdKeeper::keep(std::uint32_t id, int pidFd) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = kept_.find(id);
    if (found != kept_.end()) {
        found->second.round = round_;
        return;
    }
    // A copy pays off only when the process is listed again, and making it
    // costs about a third of a listing: the first listing keeps none, so a
    // run that lists once (the command line) does not pay for it.
    if (round_ < 2 || kept_.size() >= limit_) return;
    // Copies go above the numbers select() can watch, which thousands of
    // them would otherwise take from the rest of the program (and from the
    // libraries in it that still use select()). Under a lower limit they
    // take what is free.
    int copy = fcntl(pidFd, F_DUPFD_CLOEXEC, FD_SETSIZE);
    if (copy < 0) copy = fcntl(pidFd, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) kept_.emplace(id, Kept{copy, round_});
}

void PidfdKeeper::startRound() {
    std::lock_guard<std::mutex> lock(mutex_);
    rlimit files{};
    limit_ = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                 ? static_cast<std::size_t>(files.rlim_cur / 4)
                 : 4096;
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.round != round_) {
            close(it->second.fd);
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
    ++round_;
}

}  // namespace qr::platform::linux_impl
