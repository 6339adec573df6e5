// Denial at exec against the real kernel, as root, in a scratch folder with
// copies of a helper under names no other program has: a listed file never
// runs a single instruction (its constructor would leave a file), other
// files run, the marks follow a listed name into new files, and they go
// with the denial. The group lives in a child process for the test that
// stops its reader.
#include "platform/exec_denial.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "exec_attempt.h"
#include "scratch_folder.h"
#include "test_support.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;
namespace pf = qr::platform;

class ExecDenialTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "denial at exec needs root";
        auto probe = pf::OpenExecDenial({}, {});
        if (!probe.denial) GTEST_SKIP() << "denial at exec cannot be had here: " << probe.reason;
        listed = "qr-deny-probe-" + std::to_string(getpid());
    }
    // A copy of the probe helper in folder under name.
    std::string Probe(const fs::path& folder, const std::string& name) {
        const fs::path copy = folder / name;
        fs::copy_file(helperPath("qr_helper_start_probe"), copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }
    std::string RanMark() const { return folder.file("ran-" + std::to_string(++marks_)); }
    std::unique_ptr<pf::ExecDenial> Open() {
        auto opened = pf::OpenExecDenial({{folder.path().string()}, {listed}}, [this](const pf::DeniedStart& denied) {
            std::lock_guard lock(mutex);
            denials.push_back(denied);
        });
        EXPECT_TRUE(opened.denial) << opened.reason;
        return std::move(opened.denial);
    }
    // Execs path; EXPECTs that it failed with EPERM and none of it ran.
    void ExpectDenied(const std::string& path, const std::string& why) {
        const std::string mark = RanMark();
        const ExecAttempt attempt = TryExec(path, {"QR_PROBE_FILE=" + mark});
        EXPECT_EQ(attempt.execError, EPERM) << why;
        EXPECT_FALSE(fs::exists(mark)) << why << ": the program ran";
    }
    // A file that has just appeared is marked by the reader as soon as it
    // hears of it: its exec is denied once that has happened.
    void ExpectDeniedSoon(const std::string& path, const std::string& why) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int error = 0;
        while ((error = TryExec(path).execError) != EPERM && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(error, EPERM) << why;
    }
    void ExpectRuns(const std::string& path, const std::string& why) {
        const std::string mark = RanMark();
        const ExecAttempt attempt = TryExec(path, {"QR_PROBE_FILE=" + mark});
        EXPECT_EQ(attempt.execError, 0) << why;
        EXPECT_EQ(attempt.exitCode, 0) << why;
        EXPECT_TRUE(fs::exists(mark)) << why;
    }

    ScratchFolder folder;
    std::string listed;
    std::mutex mutex;
    std::vector<pf::DeniedStart> denials;
    mutable int marks_ = 0;
};

TEST_F(ExecDenialTest, AListedFileNeverRunsAndItsStarterIsNamed) {
    const std::string path = Probe(folder.path(), listed);
    const std::string other = Probe(folder.path(), listed + "-other");
    auto denial = Open();
    ASSERT_TRUE(denial);
    EXPECT_EQ(denial->MarkedFiles(), std::vector<std::string>{path});

    const std::string mark = RanMark();
    const ExecAttempt attempt = TryExec(path, {"QR_PROBE_FILE=" + mark});
    EXPECT_EQ(attempt.execError, EPERM);
    EXPECT_FALSE(fs::exists(mark));
    ExpectRuns(other, "an unlisted name in the same folder");
    // A hard link under another name starts a program of that name.
    fs::create_hard_link(path, folder.file("qr-deny-alias-" + std::to_string(getpid())));
    ExpectRuns(folder.file("qr-deny-alias-" + std::to_string(getpid())), "a hard link of another name");

    std::lock_guard lock(mutex);
    ASSERT_EQ(denials.size(), 1u);
    EXPECT_EQ(denials[0].path, path);
    EXPECT_EQ(denials[0].starterId, static_cast<std::uint32_t>(attempt.pid));
    // The starter was this test's child, still this test's program then.
    EXPECT_EQ(fs::path(denials[0].starterPath).filename(), fs::read_symlink("/proc/self/exe").filename());
}

TEST_F(ExecDenialTest, TheMarksFollowTheListedNameIntoNewFilesAndGoWithTheDenial) {
    auto denial = Open();
    ASSERT_TRUE(denial);
    // Each way a listed file comes to be in a watched folder, in turn.
    const std::string path = folder.file(listed);
    Probe(folder.path(), listed);
    ExpectDeniedSoon(path, "a file created after the marks were made");

    const fs::path elsewhere = folder.path() / "staging";
    fs::create_directory(elsewhere);
    Probe(elsewhere, listed);
    fs::rename(elsewhere / listed, path);
    ExpectDeniedSoon(path, "a new file (new inode) renamed over the listed one");

    fs::remove(path);
    Probe(elsewhere, "unlisted-name");
    fs::rename(elsewhere / "unlisted-name", path);
    ExpectDeniedSoon(path, "a file renamed into the listed name");

    // A copy outside the watched folders is marked when asked for.
    const std::string outside = Probe(elsewhere, listed);
    ExpectRuns(outside, "a copy in a folder that is not watched");
    EXPECT_EQ(denial->Mark(outside), std::nullopt);
    ExpectDenied(outside, "a copy marked by its path");
    EXPECT_NE(denial->Mark(Probe(elsewhere, "another-name")), std::nullopt) << "only listed names are marked";

    denial.reset();
    ExpectRuns(path, "after the denial ended");
    ExpectRuns(outside, "after the denial ended, the copy");
}

// A stopped reader holds up only the execs of marked files; when its
// process ends, the kernel lets them go.
TEST_F(ExecDenialTest, AStoppedReaderHoldsUpNoOtherExec) {
    const std::string path = Probe(folder.path(), listed);
    const std::string other = Probe(folder.path(), listed + "-other");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        auto opened = pf::OpenExecDenial({{folder.path().string()}, {listed}}, {});
        const char answer = opened.denial ? 'y' : 'n';
        [[maybe_unused]] auto written = write(ready[1], &answer, 1);
        // Bounded: a test that failed to end it leaves nothing behind.
        sleep(60);
        _exit(0);
    }
    close(ready[1]);
    struct Reap {
        pid_t pid;
        ~Reap() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reap{holder};
    char answer = 0;
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 10000), 1);
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    ExpectDenied(path, "while the holder runs");

    ASSERT_EQ(kill(holder, SIGSTOP), 0);
    ExpectRuns(other, "an unlisted exec while the reader is stopped");
    ExecAttempt held;
    std::thread listedStart([&] { held = TryExec(path); });
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    waitpid(holder, nullptr, 0);
    reap.pid = 0;
    listedStart.join();
    EXPECT_EQ(held.execError, 0) << "a start held by the ended reader went on";
    EXPECT_EQ(held.exitCode, 0);
}

// Root without the administration capability, as a hardened service runs:
// the reason names the capability, not the user.
TEST(ExecDenialReasonTest, RootWithoutTheAdministrationCapabilityIsToldSo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0) _exit(2);
        data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective &= ~CAP_TO_MASK(CAP_SYS_ADMIN);
        if (syscall(SYS_capset, &header, data) != 0) _exit(3);
        const std::string reason = pf::OpenExecDenial({}, {}).reason;
        if (write(pipeEnds[1], reason.data(), reason.size()) < 0) _exit(4);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(reason, "no CAP_SYS_ADMIN capability");
}

TEST(ProgramFoldersTest, StartWithPathAndHoldTheStandardFoldersOnce) {
    ScopedEnv path("PATH", "/usr/bin:relative/bin:/qr-nowhere:/usr/bin");
    const std::vector<std::string> folders = pf::ProgramFolders();
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders[0], "/usr/bin");
    EXPECT_EQ(folders[1], "/qr-nowhere");
    for (const char* standard : {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/sbin", "/bin"})
        EXPECT_EQ(std::count(folders.begin(), folders.end(), standard), 1) << standard;
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "/usr/bin"), 1);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "relative/bin"), 0);
}

}  // namespace
}  // namespace qr::test
