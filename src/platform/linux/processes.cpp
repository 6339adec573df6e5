#include "platform/linux/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"
#include "platform/linux/process_connector.h"
#include "platform/linux/process_error.h"

namespace qr::platform::linux_impl {
namespace {

bool isNumeric(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

// The named error of a read from /proc/ID that failed: ENOENT is a process
// gone when its directory has gone too (a kernel thread, which has no exe
// link, keeps its directory).
template <typename T>
ProcessResult<T> namedForProcess(std::uint32_t id, Result<T> read) {
    if (read) return std::move(*read);
    ErrorCode code = read.error();
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%u", id);
    if (code == ENOENT && access(path, F_OK) != 0) code = ESRCH;
    return ProcessResult<T>::Failure(processError(code));
}

}  // namespace

ProcessResult<std::unique_ptr<LinuxProcessHandle>> openLinuxProcess(std::uint32_t id, ProcessContext& context,
                                                                    bool forEnding) {
    using R = ProcessResult<std::unique_ptr<LinuxProcessHandle>>;
    // Both kinds of access need the same rights here: read exe and signal.
    auto handle = LinuxProcessHandle::open(id, context);
    if (!handle && (handle.error() == EACCES || handle.error() == EPERM)) handle = LinuxProcessHandle::open(id, context);
    if (!handle) return R::Failure(processError(handle.error()));
    if (forEnding && handle.value()->waitForExit(std::chrono::milliseconds(0)) == WaitOutcome::Exited)
        return R::Failure(processError(ESRCH));
    return std::move(*handle);
}

ProcessResult<std::vector<std::uint32_t>> LinuxProcesses::enumerateProcessIds() {
    context_.keptPidfds.startRound();
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return ProcessResult<std::vector<std::uint32_t>>::Failure(processError(errno));
    std::vector<std::uint32_t> ids;
    ids.reserve(lastProcessCount_ + lastProcessCount_ / 8 + 64);
    // /proc lists thread-group leaders only, so these are processes.
    for (;;) {
        errno = 0;
        dirent* entry = readdir(proc);
        if (entry == nullptr) break;
        if (isNumeric(entry->d_name)) ids.push_back(static_cast<std::uint32_t>(std::strtoul(entry->d_name, nullptr, 10)));
    }
    int error = errno;
    closedir(proc);
    if (error != 0 && ids.empty()) return ProcessResult<std::vector<std::uint32_t>>::Failure(processError(error));
    lastProcessCount_ = ids.size();
    return ids;
}

ProcessResult<ProcessHandlePtr> LinuxProcesses::openProcess(std::uint32_t id) {
    auto opened = LinuxProcessHandle::open(id, context_);
    if (!opened) return ProcessResult<ProcessHandlePtr>::Failure(processError(opened.error()));
    return ProcessHandlePtr(std::move(*opened));
}

ProcessResult<ProcessHandlePtr> LinuxProcesses::openProcessWithPrivilege(std::uint32_t id) {
    auto opened = openLinuxProcess(id, context_, false);
    if (!opened) return ProcessResult<ProcessHandlePtr>::Failure(opened.error());
    return ProcessHandlePtr(std::move(*opened));
}

ProcessResult<ProcessHandlePtr> LinuxProcesses::openProcessToList(std::uint32_t id) {
    auto opened = LinuxProcessHandle::open(id, context_, true);
    if (!opened) return ProcessResult<ProcessHandlePtr>::Failure(processError(opened.error()));
    return ProcessHandlePtr(std::move(*opened));
}

std::uint32_t LinuxProcesses::ownProcessId() const { return static_cast<std::uint32_t>(getpid()); }

ProcessResult<std::unique_ptr<ProcessEvents>> LinuxProcesses::openProcessEvents() { return named(openProcessConnector()); }

ProcessResult<std::string> LinuxProcesses::peekImagePath(std::uint32_t id) {
    // One readlink: the exe link, as the handle's open reads it.
    char link[32];
    std::snprintf(link, sizeof link, "/proc/%u/exe", id);
    return namedForProcess(id, readExe(AT_FDCWD, link));
}

ProcessResult<std::uint32_t> LinuxProcesses::parentProcessId(std::uint32_t id) {
    return namedForProcess(id, readParentProcessId(id));
}

Result<std::uint32_t> readParentProcessId(std::uint32_t id) {
    return readFromProcess<std::uint32_t>(id, [](int dirFd) {
        const Result<ProcStat> stat = readStat(dirFd);
        return stat ? Result<std::uint32_t>(stat->parentId) : Result<std::uint32_t>::Failure(stat.error());
    });
}

}  // namespace qr::platform::linux_impl
