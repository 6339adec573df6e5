#pragma once
// The processes on Linux: /proc, pidfds, and the kernel's process connector.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/linux/proc_readers.h"
#include "platform/linux/process_handle.h"
#include "platform/linux/process_sampler.h"
#include "platform/processes.h"

namespace qr::platform::linux_impl {

class LinuxProcesses final : public Processes {
public:
    explicit LinuxProcesses(ProcessContext& context) : context_(context) {}

    ProcessResult<std::vector<std::uint32_t>> enumerateProcessIds() override;
    ProcessResult<ProcessHandlePtr> openProcess(std::uint32_t id) override;
    ProcessResult<ProcessHandlePtr> openProcessWithPrivilege(std::uint32_t id) override;
    std::uint32_t ownProcessId() const override;
    ProcessResult<std::string> peekImagePath(std::uint32_t id) override;
    ProcessResult<std::uint32_t> parentProcessId(std::uint32_t id) override;
    ProcessResult<std::unique_ptr<ProcessEvents>> openProcessEvents() override;
    ProcessResult<ProcessHandlePtr> openProcessToList(std::uint32_t id) override;
    ProcessSampler* processSampler() override { return &sampler_; }

private:
    ProcessContext& context_;
    SystemProcessSampler sampler_{context_.procFd};
    std::size_t lastProcessCount_ = 0;  // sizes the next listing
};

// Opens a process as both roles do: a process that has ended but was not
// yet reaped by its parent can still be opened for reading; for ending it,
// it is gone, as once its parent reaps it. Linux has no privilege to switch
// on, so a refusal is tried once more and then stands.
ProcessResult<std::unique_ptr<LinuxProcessHandle>> openLinuxProcess(std::uint32_t id, ProcessContext& context,
                                                                    bool forEnding);

// The id of the process that started this one, from its stat file.
Result<std::uint32_t> readParentProcessId(std::uint32_t id);

// Runs read on the process's /proc directory; the errno of the open otherwise.
template <typename T, typename F>
Result<T> readFromProcess(std::uint32_t id, F read) {
    int dirFd = openProcessDirectory(id);
    if (dirFd < 0) return Result<T>::Failure(errno);
    Result<T> result = read(dirFd);
    ::close(dirFd);
    return result;
}

}  // namespace qr::platform::linux_impl
