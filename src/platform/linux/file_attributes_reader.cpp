#include "platform/linux/file_attributes_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace qr::platform::linux_impl {
namespace {

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000LL;

std::uint64_t ToFileTime(const struct statx_timestamp& t) {
    const std::int64_t units = static_cast<std::int64_t>(t.tv_sec) * 10000000LL + t.tv_nsec / 100 + kUnixEpochAsFileTime;
    return units < 0 ? 0 : static_cast<std::uint64_t>(units);
}

bool NameStartsWithDot(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return start < path.size() && path[start] == '.';
}

bool Marked(const struct statx& st, std::uint64_t attribute) {
    return (st.stx_attributes_mask & attribute) != 0 && (st.stx_attributes & attribute) != 0;
}

std::uint32_t Flags(const std::string& path, const struct statx& st) {
    std::uint32_t flags = 0;
    const mode_t mode = st.stx_mode;
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 && !S_ISLNK(mode)) flags |= kFileAttributeReadonly;
    if (NameStartsWithDot(path)) flags |= kFileAttributeHidden;
    if (S_ISDIR(mode)) flags |= kFileAttributeDirectory;
    if (S_ISCHR(mode) || S_ISBLK(mode)) flags |= kFileAttributeDevice;
    if (S_ISLNK(mode)) flags |= kFileAttributeReparsePoint;
    // st_blocks counts 512-byte units whatever the file system's block size.
    if (S_ISREG(mode) && (st.stx_mask & STATX_BLOCKS) && st.stx_blocks * 512 < st.stx_size) {
        flags |= kFileAttributeSparseFile;
    }
    if (Marked(st, STATX_ATTR_COMPRESSED)) flags |= kFileAttributeCompressed;
    if (Marked(st, STATX_ATTR_ENCRYPTED)) flags |= kFileAttributeEncrypted;
    return flags == 0 ? kFileAttributeNormal : flags;
}

}  // namespace

Result<FileAttributeData> readFileAttributes(const std::string& path) {
    struct statx st {};
    if (path.empty()) return Result<FileAttributeData>::Failure(ENOENT);
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
              STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        return Result<FileAttributeData>::Failure(errno);
    }
    FileAttributeData data;
    data.attributes = Flags(path, st);
    data.creationTime = ToFileTime((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
    data.lastAccessTime = ToFileTime(st.stx_atime);
    data.lastWriteTime = ToFileTime(st.stx_mtime);
    data.size = st.stx_size;
    return data;
}

}  // namespace qr::platform::linux_impl
