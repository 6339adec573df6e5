#include "platform/process_suspension.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/linux/process_error.h"
#include "platform/linux/process_handle.h"
#include "platform/linux/proc_readers.h"

namespace qr::platform {
namespace {

// The identity a LinuxProcessHandle gives the process behind pidFd: its
// pidfs inode where pidfds have one, else its start ticks.
Result<std::uint64_t> IdentityOf(std::uint32_t id, int pidFd) {
    struct statfs fileSystem {};
    constexpr long kPidFsMagic = 0x50494446;
    if (fstatfs(pidFd, &fileSystem) == 0 && static_cast<long>(fileSystem.f_type) == kPidFsMagic) {
        struct stat info {};
        if (fstat(pidFd, &info) != 0) return Result<std::uint64_t>::Failure(errno);
        return static_cast<std::uint64_t>(info.st_ino);
    }
    const int dirFd = linux_impl::openProcessDirectory(id);
    if (dirFd < 0) return Result<std::uint64_t>::Failure(ESRCH);
    const Result<linux_impl::ProcStat> stat = linux_impl::readStat(dirFd);
    close(dirFd);
    // Still running after the read: the directory was the pidfd's process.
    if (!stat || linux_impl::pidfdSendSignal(pidFd, 0) != 0) return Result<std::uint64_t>::Failure(ESRCH);
    return stat->startTicks;
}

ProcessStatus Failed(int code) { return ProcessStatus::Failure(linux_impl::processError(code)); }

ProcessStatus Signal(std::uint32_t id, std::uint64_t identity, int signal) {
    const int pidFd = linux_impl::pidfdOpen(id);
    if (pidFd < 0) return Failed(errno == EINVAL ? ESRCH : errno);
    const Result<std::uint64_t> running = IdentityOf(id, pidFd);
    ProcessStatus status = ProcessStatus::Success();
    if (!running || *running != identity)
        status = Failed(ESRCH);  // the id now names another process
    else if (linux_impl::pidfdSendSignal(pidFd, signal) != 0)
        status = Failed(errno);
    close(pidFd);
    return status;
}

// The signal takes effect when the process is next scheduled: the change is
// waited for (briefly), so that a list read right after shows it.
ProcessStatus SignalAndSettle(std::uint32_t id, std::uint64_t identity, int signal, bool stopped) {
    ProcessStatus sent = Signal(id, identity, signal);
    if (!sent) return sent;
    constexpr int kSettleLimitMs = 200;
    for (int waited = 0; waited < kSettleLimitMs && IsProcessSuspended(id).value_or(stopped) != stopped; ++waited)
        usleep(1000);
    return sent;
}

}  // namespace

ProcessStatus SuspendProcess(std::uint32_t id, std::uint64_t identity) { return SignalAndSettle(id, identity, SIGSTOP, true); }

ProcessStatus ResumeProcess(std::uint32_t id, std::uint64_t identity) { return SignalAndSettle(id, identity, SIGCONT, false); }

std::optional<bool> IsProcessSuspended(std::uint32_t id) {
    const int dirFd = linux_impl::openProcessDirectory(id);
    if (dirFd < 0) return std::nullopt;
    const Result<linux_impl::ProcStat> stat = linux_impl::readStat(dirFd);
    close(dirFd);
    if (!stat) return std::nullopt;
    // 'T' is stopped by a signal; 't' is stopped by a tracer, not by us.
    return stat->state == 'T';
}

}  // namespace qr::platform
