#pragma once
// Keeps one pidfd open for each process opened lately. Opening and closing
// a pidfd is much quicker while another pidfd of the same process is open
// (the kernel keeps the process's pidfs inode), which makes a snapshot of
// thousands of processes about a third quicker. The kept pidfds are never
// used for anything; a process's identity is always read from its own.

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace qr::platform::linux_impl {

class PidfdKeeper {
public:
    PidfdKeeper() = default;
    ~PidfdKeeper();
    PidfdKeeper(const PidfdKeeper&) = delete;
    PidfdKeeper& operator=(const PidfdKeeper&) = delete;

    // Called with each pidfd just opened; from the second listing on, keeps a
    // copy when it has none for the id yet and the open-file limit leaves room.
    void keep(std::uint32_t id, int pidFd);
    // Starts a listing of the processes: closes what was not opened since
    // the listing before, so ended processes are let go.
    void startRound();

private:
    struct Kept {
        int fd;
        std::uint64_t round;
    };
    std::mutex mutex_;
    std::unordered_map<std::uint32_t, Kept> kept_;
    std::uint64_t round_ = 0;
    std::size_t limit_ = 0;  // at most a quarter of the open-file limit
};

}  // namespace qr::platform::linux_impl
