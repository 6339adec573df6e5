// A file's attribute record read with statx from real files of each kind in
// a temporary folder: the flags, the size, the creation time, and the error
// of a missing file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/linux/file_attributes_reader.h"
#include "test_support.h"

namespace qr::platform {
namespace {

using linux_impl::readFileAttributes;

std::uint64_t NowAsFileTime() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100) +
           116444736000000000ULL;
}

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

    const struct {
        std::string path;
        std::uint32_t flags;
    } cases[] = {
        {plain, kFileAttributeNormal},
        {readOnly, kFileAttributeReadonly},
        {hiddenReadOnly, kFileAttributeHidden | kFileAttributeReadonly},
        {folder, kFileAttributeDirectory},
        // The link itself, not the read-only file it names.
        {link, kFileAttributeReparsePoint},
        {sparse, kFileAttributeSparseFile},
        {"/dev/null", kFileAttributeDevice},
    };
    for (const auto& c : cases) {
        const auto data = readFileAttributes(c.path);
        ASSERT_TRUE(data.ok()) << c.path << ": " << data.error();
        EXPECT_EQ(data.value().attributes, c.flags) << c.path;
    }
    EXPECT_EQ(readFileAttributes(plain).value().size, 5u);
    EXPECT_EQ(readFileAttributes(sparse).value().size, 8u * 1024 * 1024);
}

TEST(FileAttributes, TimesAreInstantsSince1601AndAMissingFileFails) {
    const std::uint64_t before = NowAsFileTime();
    test::TempDir dir;
    const std::string file = dir.write("new", "x");
    const std::uint64_t after = NowAsFileTime();
    const auto data = readFileAttributes(file);
    ASSERT_TRUE(data.ok());
    // The file system's clock may round down to its granularity; 2 s of room.
    constexpr std::uint64_t kRoom = 2 * 10000000ULL;
    for (const std::uint64_t t : {data.value().creationTime, data.value().lastWriteTime}) {
        EXPECT_GE(t + kRoom, before);
        EXPECT_LE(t, after + kRoom);
    }

    const auto missing = readFileAttributes(dir.path() + "/not there");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_FALSE(readFileAttributes("").ok()) << "a process without a path has no file";
}

}  // namespace
}  // namespace qr::platform
