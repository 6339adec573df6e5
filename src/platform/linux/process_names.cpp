#include "platform/linux/process_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"

namespace qr::platform::linux_impl {
namespace {

bool isProcessFolder(const char* name) {
    if (*name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

// The whole of a small file below dirFd into buffer; the byte count or -1.
ssize_t readSmall(int dirFd, const char* name, char* buffer, std::size_t size) {
    const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t total = 0;
    while (total < size) {
        const ssize_t n = read(fd, buffer + total, size - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    close(fd);
    return static_cast<ssize_t>(total);
}

}  // namespace

ProcNames::ProcNames(std::string procRoot)
    : root_(std::move(procRoot)), rootFd_(open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

ProcNames::~ProcNames() {
    if (rootFd_ >= 0) close(rootFd_);
}

Status ProcNames::list(std::vector<NamedProcess>& list) {
    if (rootFd_ < 0) return Status::Failure(ENOENT);
    DIR* folder = opendir(root_.c_str());
    if (folder == nullptr) return Status::Failure(errno);
    std::size_t count = 0;
    char path[sizeof(dirent::d_name) + 8];  // the name and "/stat"
    char buffer[1024];
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder);
        if (entry == nullptr) break;
        if (!isProcessFolder(entry->d_name)) continue;
        std::snprintf(path, sizeof path, "%s/stat", entry->d_name);
        const ssize_t n = readSmall(rootFd_, path, buffer, sizeof buffer);
        if (n <= 0) continue;  // ended meanwhile
        const auto stat = parseStat(std::string_view(buffer, static_cast<std::size_t>(n)));
        if (!stat) continue;
        if (count == list.size()) list.emplace_back();
        NamedProcess& slot = list[count++];
        slot.id = static_cast<std::uint32_t>(std::strtoul(entry->d_name, nullptr, 10));
        slot.parentId = stat->parentId;
        slot.startMark = stat->startTicks;
        slot.shortName.assign(stat->name);
    }
    const int error = errno;
    closedir(folder);
    list.resize(count);
    if (error != 0 && count == 0) return Status::Failure(error);
    return Status::Success();
}

Result<NameSource> ProcNames::nameSource(const NamedProcess& process) {
    char path[32];
    std::snprintf(path, sizeof path, "%u/exe", process.id);
    Result<std::string> image = readExe(rootFd_, path);
    if (image) return NameSource{true, std::move(*image)};
    if (image.error() != EACCES && image.error() != EPERM) return Result<NameSource>::Failure(image.error());
    // As the handle names such a process: only a name the kernel cut needs
    // the arguments, which everyone may read.
    constexpr std::size_t kCommBytes = 15;
    if (process.shortName.size() < kCommBytes) return NameSource{false, process.shortName};
    std::snprintf(path, sizeof path, "%u/cmdline", process.id);
    char buffer[PATH_MAX];
    const ssize_t n = readSmall(rootFd_, path, buffer, sizeof buffer);
    const std::string_view cmdline(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return NameSource{false, processNameFrom(process.shortName, cmdline)};
}

}  // namespace qr::platform::linux_impl

namespace qr::platform {

std::unique_ptr<ProcessNames> OpenProcessNames() { return std::make_unique<linux_impl::ProcNames>(); }

}  // namespace qr::platform
