// A file's attribute record read with statx from real files of each kind in
// a temporary folder: the facts, the size, the creation time, and the error
// of a missing file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/linux/file_attributes_reader.h"
#include "test_support.h"

namespace qr::platform {
namespace {

using linux_impl::readFileAttributes;

Instant Now() { return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()); }

TEST(FileAttributes, EachKindOfFileGetsItsFlags) {
    test::TempDir dir;
    const std::string plain = dir.write("plain", "12345");
    const std::string readOnly = dir.write("read-only", "x");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const std::string hiddenReadOnly = dir.write(".hidden", "x");
    ASSERT_EQ(chmod(hiddenReadOnly.c_str(), 0555), 0);
    const std::string folder = dir.path() + "/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string link = dir.path() + "/link";
    ASSERT_EQ(symlink(readOnly.c_str(), link.c_str()), 0);
    const std::string sparse = dir.write("sparse", "");
    ASSERT_EQ(truncate(sparse.c_str(), 8 * 1024 * 1024), 0);

    using enum FileAttribute;
    const struct {
        std::string path;
        FileAttributes facts;
    } cases[] = {
        {plain, {Normal}},
        {readOnly, {ReadOnly}},
        {hiddenReadOnly, {Hidden, ReadOnly}},
        {folder, {Directory}},
        // The link itself, not the read-only file it names.
        {link, {ReparsePoint}},
        {sparse, {Sparse}},
        {"/dev/null", {Device}},
    };
    for (const auto& c : cases) {
        const auto data = readFileAttributes(c.path);
        ASSERT_TRUE(data.ok()) << c.path << ": " << data.error();
        EXPECT_TRUE(data.value().attributes == c.facts) << c.path;
    }
    EXPECT_EQ(readFileAttributes(plain).value().size, 5u);
    EXPECT_EQ(readFileAttributes(sparse).value().size, 8u * 1024 * 1024);
}

TEST(FileAttributes, TimesAreInstantsSince1970AndAMissingFileFails) {
    const Instant before = Now();
    test::TempDir dir;
    const std::string file = dir.write("new", "x");
    const Instant after = Now();
    const auto data = readFileAttributes(file);
    ASSERT_TRUE(data.ok());
    // The file system's clock may round down to its granularity; 2 s of room.
    constexpr auto kRoom = std::chrono::seconds(2);
    for (const Instant t : {data.value().creationTime, data.value().lastWriteTime}) {
        EXPECT_GE(t + kRoom, before);
        EXPECT_LE(t, after + kRoom);
    }

    const auto missing = readFileAttributes(dir.path() + "/not there");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_FALSE(readFileAttributes("").ok()) << "a process without a path has no file";
}

// Times the file system holds around 1970 and long before it (whole seconds
// below zero with nanoseconds counted forward from them) come out as the
// same instants, to the tick.
TEST(FileAttributes, TimesAroundAndBefore1970KeepTheirInstant) {
    test::TempDir dir;
    const std::string file = dir.write("dated", "x");
    const struct {
        std::int64_t seconds;
        long nanoseconds;
        std::int64_t ticks;  // since 1970
    } cases[] = {
        {0, 0, 0},
        {0, 100, 1},
        {-1, 999'999'900, -1},  // the last tick of 1969
        {-1, 500'000'000, -5'000'000},
        {1, 0, 10'000'000},
        {-11'644'473'600, 0, -116'444'736'000'000'000},  // 1601-01-01
        {-2'208'988'800, 0, -22'089'888'000'000'000},    // 1900-01-01
    };
    for (const auto& c : cases) {
        const timespec times[2] = {{static_cast<time_t>(c.seconds), c.nanoseconds},
                                   {static_cast<time_t>(c.seconds), c.nanoseconds}};
        if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0) {
            ADD_FAILURE() << c.seconds << ": " << std::strerror(errno);
            continue;
        }
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // A file system that cannot hold the time keeps another.
        if (st.st_mtim.tv_sec != c.seconds || st.st_mtim.tv_nsec != c.nanoseconds) continue;
        const auto data = readFileAttributes(file);
        ASSERT_TRUE(data.ok());
        EXPECT_EQ(data.value().lastWriteTime.time_since_epoch().count(), c.ticks) << c.seconds;
        EXPECT_EQ(data.value().lastAccessTime.time_since_epoch().count(), c.ticks) << c.seconds;
    }
}

}  // namespace
}  // namespace qr::platform
