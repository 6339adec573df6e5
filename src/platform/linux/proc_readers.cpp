#include "platform/linux/proc_readers.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/linux/proc_parsers.h"

namespace qr::platform::linux_impl {
namespace {

// Reads name below dirFd into buffer; returns the byte count or -1 (errno).
ssize_t readInto(int dirFd, const char* name, char* buffer, std::size_t size) {
    int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t total = 0;
    while (total < size) {
        ssize_t n = read(fd, buffer + total, size - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            close(fd);
            errno = saved;
            return -1;
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    close(fd);
    return static_cast<ssize_t>(total);
}

// From 6.2 on, the size of /proc/PID/fd is its number of entries.
bool fdDirectorySizeIsCount() {
    static const bool answer = [] {
        utsname names{};
        if (uname(&names) != 0) return false;
        int major = 0, minor = 0;
        if (std::sscanf(names.release, "%d.%d", &major, &minor) != 2) return false;
        return major > 6 || (major == 6 && minor >= 2);
    }();
    return answer;
}

Result<std::uint32_t> countDirectoryEntries(int dirFd, const char* name) {
    int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result<std::uint32_t>::Failure(errno);
    std::uint32_t count = 0;
    alignas(8) char buffer[8192];
    for (;;) {
        long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n < 0) {
            int saved = errno;
            close(fd);
            return Result<std::uint32_t>::Failure(saved);
        }
        if (n == 0) break;
        for (long offset = 0; offset < n;) {
            auto* entry = reinterpret_cast<dirent64*>(buffer + offset);
            std::string_view entryName(entry->d_name);
            if (entryName != "." && entryName != "..") ++count;
            offset += entry->d_reclen;
        }
    }
    close(fd);
    return count;
}

}  // namespace

int openProcessDirectory(std::uint32_t id) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%u", id);
    return open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

Result<std::string> readAll(int fd) {
    std::string content;
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Result<std::string>::Failure(errno);
        }
        if (n == 0) return content;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

Result<std::string> readFileAt(int dirFd, const char* name) {
    int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result<std::string>::Failure(errno);
    Result<std::string> content = readAll(fd);
    close(fd);
    return content;
}

Result<ProcStat> readStat(int dirFd) {
    char buffer[2048];
    ssize_t n = readInto(dirFd, "stat", buffer, sizeof buffer);
    if (n < 0) return Result<ProcStat>::Failure(errno);
    auto stat = parseStat(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (!stat) return Result<ProcStat>::Failure(EIO);
    return std::move(*stat);
}

Result<ProcStatus> readStatus(int dirFd) {
    char buffer[8192];
    ssize_t n = readInto(dirFd, "status", buffer, sizeof buffer);
    if (n < 0) return Result<ProcStatus>::Failure(errno);
    auto status = parseStatus(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (!status) return Result<ProcStatus>::Failure(EIO);
    return *status;
}

Result<std::string> readExe(int dirFd, const char* link) {
    char buffer[PATH_MAX];
    ssize_t n = readlinkat(dirFd, link, buffer, sizeof buffer);
    if (n < 0) return Result<std::string>::Failure(errno);
    if (static_cast<std::size_t>(n) == sizeof buffer) return Result<std::string>::Failure(ENAMETOOLONG);
    return std::string(stripDeletedSuffix(std::string_view(buffer, static_cast<std::size_t>(n))));
}

Result<std::uint32_t> countFds(int dirFd) {
    if (fdDirectorySizeIsCount()) {
        struct stat info {};
        if (fstatat(dirFd, "fd", &info, 0) != 0) return Result<std::uint32_t>::Failure(errno);
        return static_cast<std::uint32_t>(info.st_size);
    }
    return countDirectoryEntries(dirFd, "fd");
}

Result<std::string> readCgroup(int dirFd) { return readFileAt(dirFd, "cgroup"); }

}  // namespace qr::platform::linux_impl
