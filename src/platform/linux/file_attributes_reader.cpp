#include "platform/linux/file_attributes_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace qr::platform::linux_impl {
namespace {

// A statx time (whole seconds, which may be negative, and the nanoseconds
// after them) as an instant; beyond the ticks' range of some 29,000 years
// either way it stays at the range's end.
Instant ToInstant(const struct statx_timestamp& t) {
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kTicksPerSecond - 1;
    const std::int64_t seconds = std::clamp<std::int64_t>(t.tv_sec, -kLimit, kLimit);
    return Instant(Ticks(seconds * kTicksPerSecond + t.tv_nsec / 100));
}

bool NameStartsWithDot(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return start < path.size() && path[start] == '.';
}

bool Marked(const struct statx& st, std::uint64_t attribute) {
    return (st.stx_attributes_mask & attribute) != 0 && (st.stx_attributes & attribute) != 0;
}

FileAttributes Facts(const std::string& path, const struct statx& st) {
    FileAttributes facts;
    const mode_t mode = st.stx_mode;
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 && !S_ISLNK(mode)) facts.add(FileAttribute::ReadOnly);
    if (NameStartsWithDot(path)) facts.add(FileAttribute::Hidden);
    if (S_ISDIR(mode)) facts.add(FileAttribute::Directory);
    if (S_ISCHR(mode) || S_ISBLK(mode)) facts.add(FileAttribute::Device);
    if (S_ISLNK(mode)) facts.add(FileAttribute::ReparsePoint);
    // st_blocks counts 512-byte units whatever the file system's block size.
    if (S_ISREG(mode) && (st.stx_mask & STATX_BLOCKS) && st.stx_blocks * 512 < st.stx_size) {
        facts.add(FileAttribute::Sparse);
    }
    if (Marked(st, STATX_ATTR_COMPRESSED)) facts.add(FileAttribute::Compressed);
    if (Marked(st, STATX_ATTR_ENCRYPTED)) facts.add(FileAttribute::Encrypted);
    return facts.empty() ? FileAttributes{FileAttribute::Normal} : facts;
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
    data.attributes = Facts(path, st);
    data.creationTime = ToInstant((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
    data.lastAccessTime = ToInstant(st.stx_atime);
    data.lastWriteTime = ToInstant(st.stx_mtime);
    data.size = st.stx_size;
    return data;
}

}  // namespace qr::platform::linux_impl
