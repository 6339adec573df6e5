#pragma once
// A process opened on Linux: a pidfd, which names the process itself rather
// than its id, plus its /proc directory. Signals go through the pidfd, so a
// reused id is never hit; reads go through the directory, which is checked
// against the pidfd when it is opened (see dir()).

#include <optional>
#include <string>

#include "platform/linux/account_names.h"
#include "platform/linux/elf_class_cache.h"
#include "platform/linux/pidfd_keeper.h"
#include "platform/linux/proc_data.h"
#include "platform/linux/x_connection.h"
#include "platform/process_handle.h"

namespace qr::platform::linux_impl {

// What all handles of one platform share.
struct ProcessContext {
    ProcessContext();
    ~ProcessContext();
    ProcessContext(const ProcessContext&) = delete;
    ProcessContext& operator=(const ProcessContext&) = delete;

    ElfClassCache elfClasses;
    AccountNames accounts;
    bool kernelIs64 = true;
    int procFd = -1;             // /proc, opened once
    bool pidfdHasInode = false;  // pidfds live on pidfs (6.9+): unique inode per process
    XConnector display;          // the close requests' connections to X
    PidfdKeeper keptPidfds;      // makes the next open of each process quicker
};

class LinuxProcessHandle final : public ProcessHandle, public ControlledProcess {
public:
    // Succeeds only when this program may signal the process and read its
    // exe link, or signal it though the link is refused (a process of this
    // user that made itself non-dumpable); otherwise fails with the errno of
    // the refusal. ESRCH: gone. limited opens any process that still runs,
    // for reading what every user may see of it; acting on it is refused.
    static Result<std::unique_ptr<LinuxProcessHandle>> open(std::uint32_t id, ProcessContext& context,
                                                            bool limited = false);
    ~LinuxProcessHandle() override;

    std::uint32_t id() const override { return id_; }
    // Where pidfds have their own inode (pidfs), its number: unique for every
    // process since boot and known without reading /proc. Otherwise the
    // starttime ticks of /proc/PID/stat, read at the open.
    std::uint64_t startTime() const override { return identity_; }

    ProcessResult<std::string> imagePath() override;
    // Where the exe link was refused: the name from stat and cmdline.
    ProcessResult<std::string> nameWithoutImage() override;
    ProcessResult<bool> isWow64() override;
    ProcessResult<std::uint32_t> handleCount() override;
    ProcessResult<MemoryCounters> memoryCounters() override;
    ProcessResult<std::string> owner() override;
    ProcessResult<ProcessTimes> times() override;

    void requestClose() override;
    WaitOutcome waitForExit(std::chrono::milliseconds limit) override;
    ProcessResult<ExitState> exitState() override;
    ProcessStatus terminate() override;

    // SIGTERM through the pidfd: the close request of a windowless process.
    void sendCloseSignal();
    int pidFd() const { return pidFd_; }

private:
    LinuxProcessHandle(std::uint32_t id, int pidFd, Result<std::string> exe, ProcessContext& context);
    // The process still runs (a refused signal says so as well as a sent one).
    bool stillRuns() const;
    // The /proc/PID directory, opened on first use; ESRCH when the process
    // ended before (its id may belong to another process by then).
    int dir();
    const Result<ProcStat>& stat();
    const Result<ProcStatus>& status();
    bool hasExited();
    // The readers above, each with the errno of its failure.
    Result<std::string> readNameWithoutImage();
    Result<MemoryCounters> readMemoryCounters();
    Result<ProcessTimes> readTimes();

    std::uint32_t id_;
    int pidFd_;
    int dirFd_ = -1;
    int dirError_ = 0;
    bool limited_ = false;
    std::uint64_t identity_ = 0;
    Result<std::string> exe_;  // read at open: it decides the access
    // Each file is read once per handle, on first use.
    std::optional<Result<ProcStat>> stat_;
    std::optional<Result<ProcStatus>> status_;
    ProcessContext& context_;
};

// pidfd system calls (glibc of Debian 12 has no wrappers for all of them).
int pidfdOpen(std::uint32_t id);
int pidfdSendSignal(int pidFd, int signal);

}  // namespace qr::platform::linux_impl
