#pragma once
// A process opened on Linux: a pidfd, which pins the process so that its id
// cannot be reused while the handle lives, plus its /proc directory opened
// at the same time. Every read and signal goes through these two.

#include <optional>
#include <string>

#include "platform/linux/account_names.h"
#include "platform/linux/elf_class_cache.h"
#include "platform/linux/proc_data.h"
#include "platform/platform.h"

namespace qr::platform::linux_impl {

// What all handles of one platform share.
struct ProcessContext {
    ElfClassCache elfClasses;
    AccountNames accounts;
    bool kernelIs64 = true;
};

class LinuxProcessHandle final : public ProcessHandle {
public:
    // Succeeds only when this program may read the exe link and signal the
    // process; otherwise fails with the errno of the refusal. ESRCH: gone.
    static Result<ProcessHandlePtr> open(std::uint32_t id, ProcessContext& context);
    ~LinuxProcessHandle() override;

    std::uint32_t id() const override { return id_; }
    std::uint64_t startTime() const override { return stat_.startTicks; }

    Result<std::string> imagePath() override;
    Result<bool> isWow64() override;
    Result<std::uint32_t> handleCount() override;
    Result<MemoryCounters> memoryCounters() override;
    Result<std::string> owner() override;
    Result<ProcessTimes> times() override;

    void requestClose() override;
    WaitOutcome waitForExit(std::chrono::milliseconds limit) override;
    Result<std::uint32_t> exitCode() override;
    Status terminate(std::uint32_t exitCode) override;

private:
    LinuxProcessHandle(std::uint32_t id, int pidFd, int dirFd, ProcStat stat, Result<std::string> exe,
                       ProcessContext& context);
    const Result<ProcStatus>& status();
    bool hasExited();

    std::uint32_t id_;
    int pidFd_;
    int dirFd_;
    ProcStat stat_;                  // read right after the pidfd was opened
    Result<std::string> exe_;        // read at open: it decides the access
    std::optional<Result<ProcStatus>> status_;  // read once, on first use
    ProcessContext& context_;
};

// pidfd system calls (glibc of Debian 12 has no wrappers for all of them).
int pidfdOpen(std::uint32_t id);
int pidfdSendSignal(int pidFd, int signal);

}  // namespace qr::platform::linux_impl
