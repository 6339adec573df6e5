// The /proc parsers and the per-file readers, against small fixture files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

// A stat line with the given name; ppid 77, utime 11, stime 12, starttime
// 4242, minflt 7, majflt 9.
std::string statLine(const std::string& name) {
    return "1234 (" + name + ") S 77 1234 1234 0 -1 4194560 7 100 9 0 11 12 0 0 20 0 1 0 4242 10000 300 "
           "18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";
}

TEST(StatParser, TakesFieldsAfterTheLastParenthesisWhateverTheName) {
    for (std::string name : {"sleeper", "with spaces", "a) b (c", "))", "", "x) S 1 2 3 4 5 6 7 8 9"}) {
        SCOPED_TRACE(name);
        auto stat = parseStat(statLine(name));
        ASSERT_TRUE(stat.has_value());
        EXPECT_EQ(stat->name, name);
        EXPECT_EQ(stat->state, 'S');
        EXPECT_EQ(stat->parentId, 77u);
        EXPECT_EQ(stat->minorFaults, 7u);
        EXPECT_EQ(stat->majorFaults, 9u);
        EXPECT_EQ(stat->userTicks, 11u);
        EXPECT_EQ(stat->systemTicks, 12u);
        EXPECT_EQ(stat->startTicks, 4242u);
    }
}

TEST(StatParser, RejectsFilesCutShortOrMalformed) {
    std::string full = statLine("cut");
    std::size_t startField = full.find(" 4242");
    for (std::string text : {std::string(), std::string("1234 (name"), full.substr(0, startField),
                             full.substr(0, full.find(')') + 1), std::string("1234 name) S 1")}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseStat(text).has_value());
    }
    std::string badNumber = full;
    badNumber.replace(badNumber.find(" 11 12 "), 7, " xx 12 ");
    EXPECT_FALSE(parseStat(badNumber).has_value());
}

const char* const kUserStatus =
    "Name:\tsleeper\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t77\nPid:\t77\nPPid:\t1\n"
    "Uid:\t1000\t0\t0\t0\nGid:\t1000\t1000\t1000\t1000\n"
    "VmPeak:\t    2000 kB\nVmSize:\t    1900 kB\nVmHWM:\t     300 kB\nVmRSS:\t     250 kB\n"
    "RssAnon:\t      40 kB\nRssFile:\t     210 kB\nVmPTE:\t      44 kB\nVmSwap:\t       8 kB\n"
    "Threads:\t1\nSigQ:\t0/100\n";

TEST(StatusParser, ReadsRealUidAndMemoryInBytes) {
    auto status = parseStatus(kUserStatus);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->realUid, 1000u);  // the real id, not the effective 0
    EXPECT_EQ(status->vmPeak, 2000u * 1024);
    EXPECT_EQ(status->vmHwm, 300u * 1024);
    EXPECT_EQ(status->vmRss, 250u * 1024);
    EXPECT_EQ(status->rssAnon, 40u * 1024);
    EXPECT_EQ(status->vmPte, 44u * 1024);
    EXPECT_EQ(status->vmSwap, 8u * 1024);
}

TEST(StatusParser, KernelThreadHasNoMemoryLines) {
    auto status = parseStatus("Name:\tkthreadd\nUid:\t0\t0\t0\t0\nThreads:\t1\n");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->realUid, 0u);
    EXPECT_EQ(status->vmRss, 0u);
    EXPECT_EQ(status->vmPeak, 0u);
}

TEST(StatusParser, RejectsAFileCutBeforeItsEnd) {
    std::string full = kUserStatus;
    for (std::size_t cut : {std::size_t{0}, full.find("Uid:"), full.find("VmRSS"), full.find("Threads")}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(parseStatus(full.substr(0, cut)).has_value());
    }
}

TEST(ProcessNameWithoutImage, TakesTheFirstArgumentsBaseNameWhereTheKernelCutTheName) {
    using namespace std::string_literals;
    const struct {
        const char* comm;
        std::string cmdline;
        const char* name;
    } cases[] = {
        {"ssh-agent", "/usr/bin/ssh-agent\0-D\0"s, "ssh-agent"},
        // Cut at 15 bytes by the kernel: the first argument gives it whole.
        {"qr-undumpable-h", "/home/u/bin/qr-undumpable-helper-7\0"s, "qr-undumpable-helper-7"},
        {"qr-undumpable-h", "qr-undumpable-helper-7\0--flag\0"s, "qr-undumpable-helper-7"},
        // A first argument the process rewrote, or that names another file.
        {"sshd", "sshd: alice@pts/0\0\0\0"s, "sshd"},
        {"qr-undumpable-h", "/usr/bin/python3\0qr-undumpable-helper-7\0"s, "qr-undumpable-h"},
        {"qr-undumpable-h", "/bin/qr-undumpable-x\0"s, "qr-undumpable-h"},
        // A name of its own, set after the start, shorter than the cut.
        {"worker", "/usr/bin/worker-pool-manager\0"s, "worker"},
        // No arguments (a zombie) and names with blanks and line breaks.
        {"gone-daemon-nam", ""s, "gone-daemon-nam"},
        {"a b\nc) d", "/x/a b\nc) d\0"s, "a b\nc) d"},
    };
    for (const auto& c : cases) EXPECT_EQ(processNameFrom(c.comm, c.cmdline), c.name) << c.cmdline;
}

TEST(DeletedSuffix, IsDroppedOnlyAtTheEnd) {
    struct Case {
        const char* link;
        const char* path;
    } cases[] = {
        {"/tmp/x/helper (deleted)", "/tmp/x/helper"},
        {"/usr/bin/sleep", "/usr/bin/sleep"},
        {"/tmp/a (deleted)/b", "/tmp/a (deleted)/b"},
        {" (deleted)", " (deleted)"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripDeletedSuffix(c.link), c.path) << c.link;
}

TEST(CgroupParser, ServiceWhenAPathEndsInService) {
    struct Case {
        const char* text;
        bool service;
    } cases[] = {
        {"0::/system.slice/ssh.service\n", true},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", false},
        {"12:pids:/system.slice/cron.service\n1:name=systemd:/system.slice/cron.service\n", true},
        {"0::/\n", false},
        {"0::/system.slice/ssh.service/extra\n", false},
        {"", false},
        {"garbage without colons .service\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cgroupIsService(c.text), c.service) << c.text;
}

TEST(MountInfoParser, KeepsRealFileSystemsInOrderAndUnescapes) {
    const char* text =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "23 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
        "24 22 0:22 / /sys rw shared:2 master:3 - sysfs sysfs rw\n"
        "25 23 254:2 / /mnt/my\\040disk rw - xfs /dev/vdb\\0401 rw\n"
        "26 23 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
        "27 23 0:31 / /run rw,nosuid - tmpfs tmpfs rw\n"
        "broken line\n"
        "28 23 0:32 / /dev/pts rw - devpts devpts rw\n";
    auto mappings = parseMountInfo(text, 24);
    ASSERT_EQ(mappings.size(), 3u);
    EXPECT_EQ(mappings[0].drive, "/");
    EXPECT_EQ(mappings[0].target, "/");
    EXPECT_EQ(mappings[0].source, "/dev/vda1");
    EXPECT_EQ(mappings[1].drive, "/mnt/my disk");
    EXPECT_EQ(mappings[1].target, "/mnt/my disk");
    EXPECT_EQ(mappings[1].source, "/dev/vdb 1");
    EXPECT_EQ(mappings[2].drive, "/run");
}

TEST(MountInfoParser, StopsAtTheLimit) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += std::to_string(i) + " 1 0:1 / /m" + std::to_string(i) + " rw - ext4 /dev/x rw\n";
    auto mappings = parseMountInfo(text, 24);
    ASSERT_EQ(mappings.size(), 24u);
    EXPECT_EQ(mappings[23].drive, "/m23");
}

TEST(OsReleaseParser, PrettyName) {
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
        {"PRETTY_NAME=Bare\n", "Bare"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"", "Say \"hi\""},
        {"NAME=Nothing\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(parseOsReleasePrettyName(c.text), c.name) << c.text;
}

// The readers work from a process directory descriptor; a fixture folder
// laid out like /proc/PID stands in for one.
class ProcReaders : public ::testing::Test {
protected:
    int openFixture() {
        int fd = open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        return fd;
    }
    void link(const std::string& target) { ASSERT_EQ(symlink(target.c_str(), (dir.path() + "/exe").c_str()), 0); }
    test::TempDir dir;
};

TEST_F(ProcReaders, ReadEachFileOfAProcess) {
    dir.write("stat", statLine("my (odd) name"));
    dir.write("status", kUserStatus);
    dir.write("cgroup", "0::/system.slice/cron.service\n");
    dir.write("fd/0", "");
    dir.write("fd/1", "");
    dir.write("fd/2", "");
    link("/opt/tool/bin/tool");
    int fd = openFixture();

    auto stat = readStat(fd);
    ASSERT_TRUE(stat.ok());
    EXPECT_EQ(stat->name, "my (odd) name");
    EXPECT_EQ(stat->startTicks, 4242u);
    auto status = readStatus(fd);
    ASSERT_TRUE(status.ok());
    EXPECT_EQ(status->vmRss, 250u * 1024);
    auto exe = readExe(fd);
    ASSERT_TRUE(exe.ok());
    EXPECT_EQ(*exe, "/opt/tool/bin/tool");
    auto cgroup = readCgroup(fd);
    ASSERT_TRUE(cgroup.ok());
    EXPECT_TRUE(cgroupIsService(*cgroup));
    close(fd);
}

TEST_F(ProcReaders, DeletedExecutableIsReportedByItsPath) {
    link("/tmp/gone/helper (deleted)");
    int fd = openFixture();
    auto exe = readExe(fd);
    ASSERT_TRUE(exe.ok());
    EXPECT_EQ(*exe, "/tmp/gone/helper");
    close(fd);
}

TEST_F(ProcReaders, KernelThreadHasNoExecutable) {
    dir.write("stat", statLine("kthreadd"));
    dir.write("status", "Name:\tkthreadd\nUid:\t0\t0\t0\t0\nThreads:\t1\n");
    int fd = openFixture();
    auto exe = readExe(fd);
    ASSERT_FALSE(exe.ok());
    EXPECT_EQ(exe.error(), ENOENT);
    EXPECT_TRUE(readStat(fd).ok());
    EXPECT_TRUE(readStatus(fd).ok());
    close(fd);
}

TEST_F(ProcReaders, TruncatedFilesFailInsteadOfGivingZeros) {
    std::string stat = statLine("cut");
    dir.write("stat", stat.substr(0, stat.size() / 2));
    std::string status = kUserStatus;
    dir.write("status", status.substr(0, status.find("VmRSS")));
    int fd = openFixture();
    EXPECT_FALSE(readStat(fd).ok());
    EXPECT_FALSE(readStatus(fd).ok());
    EXPECT_EQ(readStat(fd).error(), EIO);
    close(fd);
}

TEST_F(ProcReaders, MissingFilesGiveTheirErrno) {
    int fd = openFixture();
    EXPECT_EQ(readStat(fd).error(), ENOENT);
    EXPECT_EQ(readStatus(fd).error(), ENOENT);
    EXPECT_EQ(readCgroup(fd).error(), ENOENT);
    close(fd);
}

}  // namespace
}  // namespace qr::platform::linux_impl
