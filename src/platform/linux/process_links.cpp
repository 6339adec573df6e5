#include "platform/process_links.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/linux/proc_readers.h"

namespace qr::platform {
namespace {

bool isNumeric(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

}  // namespace

Result<std::vector<ProcessLink>> ReadProcessLinks() {
    using R = Result<std::vector<ProcessLink>>;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return R::Failure(errno);
    std::vector<ProcessLink> links;
    // Parent and start come from the same read of stat: one instance's own.
    for (;;) {
        errno = 0;
        dirent* entry = readdir(proc);
        if (entry == nullptr) break;
        if (!isNumeric(entry->d_name)) continue;
        const int dirFd = openat(dirfd(proc), entry->d_name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) continue;  // ended meanwhile
        const Result<linux_impl::ProcStat> stat = linux_impl::readStat(dirFd);
        close(dirFd);
        if (!stat) continue;
        links.push_back({static_cast<std::uint32_t>(std::strtoul(entry->d_name, nullptr, 10)), stat->parentId,
                         stat->startTicks});
    }
    const int error = errno;
    closedir(proc);
    if (error != 0 && links.empty()) return R::Failure(error);
    return links;
}

}  // namespace qr::platform
