#include "platform/linux/process_handle.h"

#include <poll.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/linux/process_control.h"
#include "platform/linux/process_error.h"
#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace qr::platform::linux_impl {
namespace {

std::uint64_t ticksPerSecond() {
    static const std::uint64_t ticks = [] {
        long value = sysconf(_SC_CLK_TCK);
        return value > 0 ? static_cast<std::uint64_t>(value) : 100;
    }();
    return ticks;
}

// Clock ticks of /proc as process-time ticks.
Ticks fromClockTicks(std::uint64_t ticks) {
    return Ticks(static_cast<std::int64_t>(ticks * 10'000'000ULL / ticksPerSecond()));
}

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

int pidfdOpen(std::uint32_t id) { return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0)); }

int pidfdSendSignal(int pidFd, int signal) {
    return static_cast<int>(syscall(SYS_pidfd_send_signal, pidFd, signal, nullptr, 0));
}

ProcessContext::ProcessContext() {
    procFd = open("/proc", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int self = pidfdOpen(static_cast<std::uint32_t>(getpid()));
    struct statfs info {};
    constexpr long kPidFsMagic = 0x50494446;
    pidfdHasInode = self >= 0 && fstatfs(self, &info) == 0 && static_cast<long>(info.f_type) == kPidFsMagic;
    if (self >= 0) close(self);
}

ProcessContext::~ProcessContext() {
    if (procFd >= 0) close(procFd);
}

Result<std::unique_ptr<LinuxProcessHandle>> LinuxProcessHandle::open(std::uint32_t id, ProcessContext& context,
                                                                     bool limited) {
    using R = Result<std::unique_ptr<LinuxProcessHandle>>;
    if (id == 0) return R::Failure(ESRCH);
    int pidFd = pidfdOpen(id);
    if (pidFd < 0) return R::Failure(errno == EINVAL ? ESRCH : errno);
    auto fail = [&](int code) {
        close(pidFd);
        return R::Failure(code);
    };

    // The exe link decides the access and is what every snapshot reads.
    // (A whole path is quicker for the kernel than "PID/exe" below a /proc fd.)
    char link[32];
    std::snprintf(link, sizeof link, "/proc/%u/exe", id);
    Result<std::string> exe = readExe(AT_FDCWD, link);
    // Signal 0 checks the right to signal. Succeeding after the link was read
    // also proves the link was the pidfd's process: its id cannot pass to
    // another process while it has not been reaped. A refused link with the
    // right to signal is a process of this user that made itself
    // non-dumpable: it is opened all the same, and acted on through its pidfd.
    // The refusal of the signal is what acting on the process meets, so its
    // reason (EPERM) is the one reported.
    if (pidfdSendSignal(pidFd, 0) != 0 && !(limited && errno == EPERM))
        return fail(errno);

    context.keptPidfds.keep(id, pidFd);
    std::unique_ptr<LinuxProcessHandle> handle(new LinuxProcessHandle(id, pidFd, std::move(exe), context));
    handle->limited_ = limited;
    if (context.pidfdHasInode) {
        struct stat info {};
        if (fstat(pidFd, &info) != 0) return R::Failure(errno);
        handle->identity_ = info.st_ino;
    } else {
        const Result<ProcStat>& stat = handle->stat();
        if (!stat) return R::Failure(stat.error() == ENOENT ? ESRCH : stat.error());
        handle->identity_ = stat->startTicks;
    }
    return handle;
}

LinuxProcessHandle::LinuxProcessHandle(std::uint32_t id, int pidFd, Result<std::string> exe, ProcessContext& context)
    : id_(id), pidFd_(pidFd), exe_(std::move(exe)), context_(context) {}

LinuxProcessHandle::~LinuxProcessHandle() {
    if (dirFd_ >= 0) close(dirFd_);
    close(pidFd_);
}

int LinuxProcessHandle::dir() {
    if (dirFd_ >= 0 || dirError_ != 0) return dirFd_;
    char name[16];
    std::snprintf(name, sizeof name, "%u", id_);
    int fd = openat(context_.procFd, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
    // As at the open: the process still runs, so the directory is its own.
    if (fd >= 0 && stillRuns()) {
        dirFd_ = fd;
        return dirFd_;
    }
    dirError_ = ESRCH;
    if (fd >= 0) close(fd);
    return -1;
}

bool LinuxProcessHandle::stillRuns() const {
    return pidfdSendSignal(pidFd_, 0) == 0 || (limited_ && errno == EPERM);
}

const Result<ProcStat>& LinuxProcessHandle::stat() {
    if (!stat_) stat_.emplace(dir() >= 0 ? readStat(dirFd_) : Result<ProcStat>::Failure(dirError_));
    return *stat_;
}

const Result<ProcStatus>& LinuxProcessHandle::status() {
    if (!status_) status_.emplace(dir() >= 0 ? readStatus(dirFd_) : Result<ProcStatus>::Failure(dirError_));
    return *status_;
}

ProcessResult<std::string> LinuxProcessHandle::imagePath() {
    // Kernel threads have no exe (ENOENT) and stay out of the table.
    return named(exe_);
}

ProcessResult<std::string> LinuxProcessHandle::nameWithoutImage() { return named(readNameWithoutImage()); }

Result<std::string> LinuxProcessHandle::readNameWithoutImage() {
    if (exe_ || (exe_.error() != EACCES && exe_.error() != EPERM))
        return Result<std::string>::Failure(exe_ ? EINVAL : exe_.error());
    const Result<ProcStat>& read = stat();
    if (!read) return Result<std::string>::Failure(read.error());
    // Another user's kernel thread refuses its link too; it has no image.
    if (read->kernelThread) return Result<std::string>::Failure(ENOENT);
    // The arguments are readable by everyone; without them the kernel's name stays.
    const Result<std::string> cmdline = readFileAt(dirFd_, "cmdline");
    return processNameFrom(read->name, cmdline ? std::string_view(*cmdline) : std::string_view());
}

ProcessResult<bool> LinuxProcessHandle::isWow64() {
    if (!context_.kernelIs64) return false;
    if (dir() < 0) return ProcessResult<bool>::Failure(processError(dirError_));
    return named(context_.elfClasses.is32Bit(dirFd_));
}

ProcessResult<std::uint32_t> LinuxProcessHandle::handleCount() {
    if (dir() < 0) return ProcessResult<std::uint32_t>::Failure(processError(dirError_));
    return named(countFds(dirFd_));
}

ProcessResult<MemoryCounters> LinuxProcessHandle::memoryCounters() { return named(readMemoryCounters()); }

Result<MemoryCounters> LinuxProcessHandle::readMemoryCounters() {
    const Result<ProcStat>& counts = stat();
    if (!counts) return Result<MemoryCounters>::Failure(counts.error());
    const Result<ProcStatus>& read = status();
    if (!read) return Result<MemoryCounters>::Failure(read.error());
    const ProcStatus& s = *read;
    auto size = [](std::uint64_t value) { return static_cast<std::size_t>(value); };
    MemoryCounters counters;
    counters.recordSize = 8 + 8 * sizeof(std::size_t);
    counters.pageFaultCount = size(counts->minorFaults + counts->majorFaults);
    counters.peakWorkingSetSize = size(s.vmHwm);
    counters.workingSetSize = size(s.vmRss);
    counters.quotaPeakPagedPoolUsage = size(s.vmSwap);
    counters.quotaPagedPoolUsage = size(s.vmSwap);
    counters.quotaPeakNonPagedPoolUsage = size(s.vmPte);
    counters.quotaNonPagedPoolUsage = size(s.vmPte);
    counters.pagefileUsage = size(s.rssAnon + s.vmSwap);
    counters.peakPagefileUsage = size(s.vmPeak);
    return counters;
}

ProcessResult<std::string> LinuxProcessHandle::owner() {
    const Result<ProcStatus>& read = status();
    if (!read) return ProcessResult<std::string>::Failure(processError(read.error()));
    return context_.accounts.nameOf(read->realUid);
}

ProcessResult<ProcessTimes> LinuxProcessHandle::times() { return named(readTimes()); }

Result<ProcessTimes> LinuxProcessHandle::readTimes() {
    const Result<ProcStat>& read = stat();
    if (!read) return Result<ProcessTimes>::Failure(read.error());
    // The wall-clock instant of boot moves when the clock is set, so it is
    // taken now rather than once.
    std::int64_t bootAsUnixNs = nanoseconds(CLOCK_REALTIME) - nanoseconds(CLOCK_BOOTTIME);
    ProcessTimes times;
    times.creation = Instant(Ticks(bootAsUnixNs / 100)) + fromClockTicks(read->startTicks);
    times.kernel = fromClockTicks(read->systemTicks);
    times.user = fromClockTicks(read->userTicks);
    return times;
}

void LinuxProcessHandle::requestClose() { requestCloseBatch({this}, context_.display); }

void LinuxProcessHandle::sendCloseSignal() { pidfdSendSignal(pidFd_, SIGTERM); }

bool LinuxProcessHandle::hasExited() {
    pollfd entry{pidFd_, POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
}

WaitOutcome LinuxProcessHandle::waitForExit(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) left = std::chrono::milliseconds(0);
        pollfd entry{pidFd_, POLLIN, 0};
        int ready = poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0) return WaitOutcome::Exited;
        if (ready == 0) {
            if (Clock::now() >= deadline) return WaitOutcome::TimedOut;
            continue;  // woke early
        }
        if (errno != EINTR) return WaitOutcome::Failed;
    }
}

ProcessResult<ExitState> LinuxProcessHandle::exitState() {
    if (!hasExited()) return ExitState{};
    // Only a child of this program reports its exit status to it.
    siginfo_t info{};
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidFd_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return ExitState{false, std::nullopt};
    if (info.si_code == CLD_EXITED) return ExitState{false, static_cast<std::uint32_t>(info.si_status)};
    return ExitState{false, static_cast<std::uint32_t>(128 + info.si_status)};  // ended by a signal, as a shell reports it
}

ProcessStatus LinuxProcessHandle::terminate() {
    // Linux has no way to impose an exit code on another process.
    if (pidfdSendSignal(pidFd_, SIGKILL) != 0) return ProcessStatus::Failure(processError(errno));
    return ProcessStatus::Success();
}

}  // namespace qr::platform::linux_impl
