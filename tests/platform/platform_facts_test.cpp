// Paths, drives, system facts, environment and the ELF class cache of the
// Linux platform.
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/linux/elf_class_cache.h"
#include "platform/linux/own_error_codes.h"
#include "platform/linux/process_error.h"
#include "test_system.h"
#include "platform/linux/proc_parsers.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

TEST(LinuxPlatformPaths, SplitAtTheLastSlashAndTheLastDot) {
    struct Case {
        const char* path;
        const char* folder;
        const char* baseName;
        const char* extension;
        const char* fileName;
    } cases[] = {
        {"/usr/bin/bash", "/usr/bin/", "bash", "", "bash"},
        {"/opt/app/tool.bin", "/opt/app/", "tool", "bin", "tool.bin"},
        {"/opt/archive.tar.gz", "/opt/", "archive.tar", "gz", "archive.tar.gz"},
        {"/home/u/.hidden", "/home/u/", "", "hidden", ".hidden"},
        {"/srv/my dir.d/run me", "/srv/my dir.d/", "run me", "", "run me"},
        {"/tmp/trailing.", "/tmp/", "trailing", "", "trailing."},
        {"relative.sh", "", "relative", "sh", "relative.sh"},
        {"/", "/", "", "", ""},
    };
    TestSystem platform;
    for (const Case& c : cases) {
        PathParts parts = platform.files.splitPath(c.path);
        EXPECT_EQ(parts.drive, "") << c.path;
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.baseName, c.baseName) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
        EXPECT_EQ(parts.fileName, c.fileName) << c.path;
    }
    EXPECT_EQ(platform.files.pathSeparator(), '/');
    EXPECT_EQ(platform.files.executableSuffix(), "");
}

TEST(LinuxPlatformDrives, MountTableWithoutPseudoFileSystems) {
    TestSystem platform;
    auto drives = platform.files.queryDriveMappings();
    ASSERT_FALSE(drives.empty());
    EXPECT_LE(drives.size(), 24u);
    for (const DriveMapping& drive : drives) {
        EXPECT_EQ(drive.drive, drive.target);
        EXPECT_EQ(drive.drive.front(), '/') << drive.drive;
        EXPECT_NE(drive.drive, "/proc");
        EXPECT_NE(drive.drive, "/sys");
    }
}

TEST(LinuxPlatformSystem, FactsAndTexts) {
    TestSystem platform;
    OsVersion facts = platform.facts.osVersion();
    std::string expected = parseOsReleasePrettyName(test::readFile("/etc/os-release"));
    if (expected.empty()) expected = parseOsReleasePrettyName(test::readFile("/usr/lib/os-release"));
    EXPECT_EQ(facts.osName, expected.empty() ? "Linux" : expected);
    EXPECT_FALSE(facts.versionAtLeast);

    BitnessFacts bitness = platform.facts.bitness();
    EXPECT_EQ(bitness.error, 0);
    EXPECT_EQ(bitness.processIs32, sizeof(void*) == 4);
    EXPECT_EQ(bitness.isWow64, bitness.processIs32 && !bitness.osIs32);
#if defined(__x86_64__) || defined(__aarch64__)
    EXPECT_FALSE(bitness.osIs32);
#endif

    EXPECT_EQ(platform.facts.errorText(EACCES), "Permission denied");
    EXPECT_EQ(platform.facts.errorText(ESRCH), "No such process");
    auto before = platform.facts.monotonicNow();
    EXPECT_LE(before, platform.facts.monotonicNow());
}

// Process operations fail with a named error that keeps the system's code
// and text.
TEST(LinuxPlatformSystem, ProcessErrorsAreNamedFromTheSystemsCode) {
    const struct {
        ErrorCode code;
        ProcessFailure kind;
    } cases[] = {
        {ESRCH, ProcessFailure::Gone},          {EACCES, ProcessFailure::AccessDenied},
        {EPERM, ProcessFailure::AccessDenied},  {ENOSYS, ProcessFailure::NotSupported},
        {ETIMEDOUT, ProcessFailure::TimedOut},  {EIO, ProcessFailure::Other},
        // The platform's own reasons why the process events cannot be had.
        {linux_impl::kEventsOutsideFirstNamespace, ProcessFailure::NotSupported},
        {linux_impl::kEventsNotDelivered, ProcessFailure::NotSupported},
    };
    for (const auto& c : cases) {
        const ProcessError error = processError(c.code);
        EXPECT_EQ(error.kind, c.kind) << c.code;
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.text, TestSystem().facts.errorText(c.code));
    }
    EXPECT_EQ(processError(ESRCH).text, "No such process");
}

TEST(LinuxPlatformSystem, CriticalProcessTable) {
    TestSystem platform;
    std::set<std::string> names;
    for (const CriticalProcess& process : platform.facts.criticalProcesses()) {
        std::string name = process.name;
        for (char c : name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << name;
        EXPECT_GT(std::string(process.description).size(), 40u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"systemd", "init", "systemd-journald", "systemd-logind", "systemd-udevd",
                                            "dbus-daemon", "dbus-broker", "xorg", "xwayland", "sshd", "login",
                                            "polkitd", "networkmanager", "gdm", "gdm3", "sddm", "lightdm",
                                            "gnome-shell", "kwin_wayland", "mutter", "weston", "sway"}));
}

TEST(LinuxPlatformEnvironment, ProgramDataFolderFromTheEnvironment) {
    struct Case {
        std::optional<std::string> programData, dataHome, home;
        std::string folder;
    } cases[] = {
        {"/pd", "/dh", "/h", "/pd"},
        {std::nullopt, "/dh", "/h", "/dh"},
        {"", "/dh", "/h", "/dh"},
        {std::nullopt, std::nullopt, "/h", "/h/.local/share"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
        // Relative folders are ignored and the next rule applies.
        {"pd", "/dh", "/h", "/dh"},
        {"./pd", "dh", "/h", "/h/.local/share"},
        {"", "../dh", "/h", "/h/.local/share"},
        {"pd", "dh", "h", ""},
    };
    TestSystem platform;
    for (const Case& c : cases) {
        test::ScopedEnv a("PROGRAMDATA", c.programData), b("XDG_DATA_HOME", c.dataHome), d("HOME", c.home);
        EXPECT_EQ(platform.files.programDataFolder(), c.folder)
            << c.programData.value_or("-") << " " << c.dataHome.value_or("-") << " " << c.home.value_or("-");
    }
}

TEST(LinuxPlatformEnvironment, FoldersFilesAndOwnPath) {
    TestSystem platform;
    test::TempDir dir;
    std::string nested = dir.path() + "/a/b c/d";
    EXPECT_FALSE(platform.files.fileExists(nested));
    ASSERT_TRUE(platform.files.createFolder(nested).ok());
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(platform.files.createFolder(nested).ok());  // already there
    EXPECT_TRUE(platform.files.fileExists(nested));
    std::string file = dir.write("a/file", "x");
    EXPECT_TRUE(platform.files.fileExists(file));
    EXPECT_EQ(platform.files.createFolder(file + "/below").error, ENOTDIR);
    EXPECT_FALSE(platform.files.fileExists(""));

    EXPECT_EQ(platform.files.ownExecutablePath(), std::filesystem::canonical("/proc/self/exe").string());
}

TEST(LinuxPlatformServices, ServiceHostFollowsTheCgroup) {
    TestSystem platform;
    bool expected = cgroupIsService(test::readFile("/proc/self/cgroup"));
    EXPECT_EQ(platform.details.isServiceHost(static_cast<std::uint32_t>(getpid()), "platform_tests"), expected);
    EXPECT_FALSE(platform.details.isServiceHost(0x7FFFFFF0u, "gone"));
}

// A fixture "process directory" whose exe link points at a crafted file.
class ElfClass : public ::testing::Test {
protected:
    std::string elfFile(const std::string& name, unsigned char elfClass) {
        std::string header(64, '\0');
        std::memcpy(header.data(), ELFMAG, SELFMAG);
        header[EI_CLASS] = static_cast<char>(elfClass);
        return dir.write(name, header);
    }
    int processDir(const std::string& name, const std::string& exe) {
        std::filesystem::create_directories(dir.path() + "/" + name);
        std::filesystem::create_symlink(exe, dir.path() + "/" + name + "/exe");
        return open((dir.path() + "/" + name).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    test::TempDir dir;
    ElfClassCache cache;
};

TEST_F(ElfClass, ClassOfTheExecutable) {
    int p32 = processDir("p32", elfFile("prog32", ELFCLASS32));
    int p64 = processDir("p64", elfFile("prog64", ELFCLASS64));
    int script = processDir("script", dir.write("script.sh", "#!/bin/sh\n"));
    int none = processDir("none", dir.path() + "/missing");
    EXPECT_TRUE(*cache.is32Bit(p32));
    EXPECT_FALSE(*cache.is32Bit(p64));
    EXPECT_EQ(cache.is32Bit(script).error(), ENOEXEC);
    EXPECT_EQ(cache.is32Bit(none).error(), ENOENT);
    for (int fd : {p32, p64, script, none}) close(fd);
}

TEST_F(ElfClass, ReadOncePerFile) {
    std::string program = elfFile("prog", ELFCLASS32);
    int first = processDir("first", program);
    int second = processDir("second", program);
    ASSERT_TRUE(*cache.is32Bit(first));
    // Rewritten in place (same device and inode): the first answer stands.
    {
        int fd = open(program.c_str(), O_WRONLY);
        unsigned char c64 = ELFCLASS64;
        ASSERT_EQ(pwrite(fd, &c64, 1, EI_CLASS), 1);
        close(fd);
    }
    EXPECT_TRUE(*cache.is32Bit(second));
    // Another file is read anew.
    int other = processDir("other", elfFile("prog-b", ELFCLASS64));
    EXPECT_FALSE(*cache.is32Bit(other));
    for (int fd : {first, second, other}) close(fd);
}

TEST_F(ElfClass, KeepsNoMoreFilesThanItsLimit) {
    ElfClassCache small(3);
    std::vector<int> dirs;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "prog" + std::to_string(i);
        dirs.push_back(processDir("p" + std::to_string(i), elfFile(name, i % 2 == 0 ? ELFCLASS32 : ELFCLASS64)));
        EXPECT_EQ(*small.is32Bit(dirs.back()), i % 2 == 0) << name;
        EXPECT_LE(small.size(), 3u) << "after " << name;
    }
    // Files it let go are read again, and answered as before.
    EXPECT_TRUE(*small.is32Bit(dirs[0]));
    EXPECT_FALSE(*small.is32Bit(dirs[1]));
    for (int fd : dirs) close(fd);
}

}  // namespace
}  // namespace qr::platform::linux_impl
