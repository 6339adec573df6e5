#include "platform/linux/elf_class_cache.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qr::platform::linux_impl {
namespace {

Result<bool> readElfClass(int dirFd) {
    int fd = openat(dirFd, "exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result<bool>::Failure(errno);
    unsigned char ident[EI_NIDENT] = {};
    ssize_t n = pread(fd, ident, sizeof ident, 0);
    int saved = errno;
    close(fd);
    if (n < 0) return Result<bool>::Failure(saved);
    if (n < EI_CLASS + 1 || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return Result<bool>::Failure(ENOEXEC);
    return ident[EI_CLASS] == ELFCLASS32;
}

}  // namespace

Result<bool> ElfClassCache::is32Bit(int dirFd) {
    struct stat info {};
    if (fstatat(dirFd, "exe", &info, 0) != 0) return Result<bool>::Failure(errno);
    std::pair<std::uint64_t, std::uint64_t> key{info.st_dev, info.st_ino};
    {
        std::lock_guard lock(mutex_);
        auto found = byFile_.find(key);
        if (found != byFile_.end()) return found->second;
    }
    Result<bool> is32 = readElfClass(dirFd);
    if (is32) {
        std::lock_guard lock(mutex_);
        if (byFile_.size() >= limit_) byFile_.clear();
        byFile_[key] = *is32;
    }
    return is32;
}

std::size_t ElfClassCache::size() {
    std::lock_guard lock(mutex_);
    return byFile_.size();
}

}  // namespace qr::platform::linux_impl
