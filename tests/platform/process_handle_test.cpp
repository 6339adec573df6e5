// Process enumeration and handles of the Linux platform, against real
// helper processes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/linux/account_names.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/proc_parsers.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::helperPath;

std::string statusField(pid_t pid, const std::string& key) {
    std::string text = test::readFile("/proc/" + std::to_string(pid) + "/status");
    std::size_t at = text.find("\n" + key + ":");
    if (at == std::string::npos) return {};
    std::size_t start = text.find_first_not_of(" \t", at + key.size() + 2);
    return text.substr(start, text.find_first_of(" \t\n", start) - start);
}


FileTime fileTimeNow() {
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<FileTime>(std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100) +
           116444736000000000ULL;
}

class ProcessHandles : public ::testing::Test {
protected:
    // A started helper that said it is ready.
    std::unique_ptr<ChildProcess> start(const std::string& program, std::vector<std::string> args = {}) {
        auto child = std::make_unique<ChildProcess>(program, args);
        EXPECT_TRUE(child->started()) << program;
        EXPECT_TRUE(child->waitForLine("ready")) << program;
        return child;
    }
    ProcessHandlePtr open(pid_t pid) {
        auto handle = platform.openProcess(static_cast<std::uint32_t>(pid), ProcessAccess::Full);
        EXPECT_TRUE(handle.ok()) << "errno " << handle.error();
        return handle.ok() ? std::move(*handle) : nullptr;
    }
    LinuxPlatform platform;
};

TEST_F(ProcessHandles, EnumerationListsProcessesButNotThreads) {
    auto child = start(helperPath("qr_helper_sleeper"));
    std::atomic<pid_t> threadId{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        threadId = static_cast<pid_t>(syscall(SYS_gettid));
        while (!stop) std::this_thread::sleep_for(1ms);
    });
    for (int i = 0; i < 2000 && threadId == 0; ++i) std::this_thread::sleep_for(1ms);

    auto ids = platform.enumerateProcessIds();
    stop = true;
    worker.join();
    ASSERT_TRUE(ids.ok());
    auto has = [&](pid_t pid) { return std::find(ids->begin(), ids->end(), static_cast<std::uint32_t>(pid)) != ids->end(); };
    EXPECT_TRUE(has(child->pid()));
    EXPECT_TRUE(has(getpid()));
    ASSERT_NE(threadId.load(), 0);
    EXPECT_FALSE(has(threadId.load()));
    EXPECT_TRUE(has(1));
}

TEST_F(ProcessHandles, NothingOpenedForAProcessOutlivesItsEnd) {
    auto openFiles = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
        return count;
    };
    const std::size_t before = openFiles();
    {
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (int i = 0; i < 5; ++i) children.push_back(start(helperPath("qr_helper_sleeper")));
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(platform.enumerateProcessIds().ok());
            for (auto& child : children) EXPECT_TRUE(open(child->pid()));
        }
    }  // the helpers are killed and reaped here
    EXPECT_TRUE(platform.enumerateProcessIds().ok());
    EXPECT_TRUE(platform.enumerateProcessIds().ok());
    EXPECT_EQ(openFiles(), before);
}

TEST_F(ProcessHandles, AttributesOfAChildMatchWhatTheSystemShows) {
    auto child = start(helperPath("qr_helper_sleeper"));
    FileTime before = fileTimeNow();
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);

    EXPECT_EQ(handle->id(), static_cast<std::uint32_t>(child->pid()));
    auto path = handle->imagePath();
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, std::filesystem::canonical(helperPath("qr_helper_sleeper")).string());
    auto owner = handle->owner();
    ASSERT_TRUE(owner.ok());
    EXPECT_EQ(*owner, lookUpAccountName(getuid()));
    auto wow = handle->isWow64();
    ASSERT_TRUE(wow.ok());
    EXPECT_EQ(*wow, sizeof(void*) == 4);

    auto handles = handle->handleCount();
    ASSERT_TRUE(handles.ok());
    std::size_t fds = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(child->pid()) + "/fd")) ++fds;
    EXPECT_EQ(*handles, fds);

    auto memory = handle->memoryCounters();
    ASSERT_TRUE(memory.ok());
    EXPECT_EQ(memory->recordSize, 8 + 8 * sizeof(std::size_t));
    EXPECT_GT(memory->pageFaultCount, 0u);
    double rss = std::stod(statusField(child->pid(), "VmRSS")) * 1024;
    EXPECT_NEAR(static_cast<double>(memory->workingSetSize), rss, rss * 0.25);
    EXPECT_GE(memory->peakWorkingSetSize, memory->workingSetSize);
    EXPECT_EQ(memory->peakPagefileUsage, std::stoull(statusField(child->pid(), "VmPeak")) * 1024);
    EXPECT_GT(memory->peakPagefileUsage, memory->workingSetSize);

    auto times = handle->times();
    ASSERT_TRUE(times.ok());
    constexpr FileTime kMinute = 60ULL * 10'000'000;
    // Started within the last minute (the helper ends after one), not in the future.
    EXPECT_LE(times->creationTime, before + kMinute / 60);
    EXPECT_GE(times->creationTime, before - kMinute);
    EXPECT_EQ(times->exitTime, 0u);
    EXPECT_LT(times->kernelTime + times->userTime, kMinute);
}

TEST_F(ProcessHandles, TheParentIsTheProcessThatStartedIt) {
    auto child = start(helperPath("qr_helper_sleeper"));
    const auto parent = platform.parentProcessId(static_cast<std::uint32_t>(child->pid()));
    ASSERT_TRUE(parent.ok()) << parent.error();
    EXPECT_EQ(*parent, static_cast<std::uint32_t>(getpid()));
    const auto own = platform.parentProcessId(static_cast<std::uint32_t>(getpid()));
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(*own, static_cast<std::uint32_t>(getppid()));
    EXPECT_FALSE(platform.parentProcessId(0x7FFFFFF0u).ok()) << "no such process";
}

TEST_F(ProcessHandles, KernelThreadOpensButHasNoImage) {
    auto stat = parseStat(test::readFile("/proc/2/stat"));
    if (!stat || stat->name != "kthreadd") GTEST_SKIP() << "no kernel threads visible";
    auto handle = open(2);
    ASSERT_TRUE(handle);
    auto path = handle->imagePath();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), ENOENT);
}

TEST_F(ProcessHandles, DeletedExecutableIsReportedWithoutSuffix) {
    test::TempDir dir;
    std::string copy = dir.path() + "/deleted helper";
    std::filesystem::copy_file(helperPath("qr_helper_sleeper"), copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    auto child = start(copy);
    ASSERT_EQ(unlink(copy.c_str()), 0);
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);
    auto path = handle->imagePath();
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, std::filesystem::canonical(dir.path()).string() + "/deleted helper");
}

// The quick look without a handle reads what the handle reads, a deleted
// program included, and fails for a process that is gone.
TEST_F(ProcessHandles, PeekingAtTheImageReadsWhatTheHandleReads) {
    test::TempDir dir;
    std::string copy = dir.path() + "/peeked (deleted";
    std::filesystem::copy_file(helperPath("qr_helper_sleeper"), copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    auto child = start(copy);
    auto plain = start(helperPath("qr_helper_sleeper"));
    for (pid_t pid : {child->pid(), plain->pid(), getpid()}) {
        auto handle = open(pid);
        ASSERT_TRUE(handle);
        const auto peeked = platform.peekImagePath(static_cast<std::uint32_t>(pid));
        ASSERT_TRUE(peeked.ok()) << pid;
        EXPECT_EQ(*peeked, *handle->imagePath()) << pid;
    }
    ASSERT_EQ(unlink(copy.c_str()), 0);
    EXPECT_EQ(*platform.peekImagePath(static_cast<std::uint32_t>(child->pid())),
              std::filesystem::canonical(dir.path()).string() + "/peeked (deleted");

    ChildProcess gone(helperPath("qr_helper_sleeper"));
    ASSERT_TRUE(gone.started());
    const auto id = static_cast<std::uint32_t>(gone.pid());
    ASSERT_EQ(kill(gone.pid(), SIGKILL), 0);
    ASSERT_TRUE(gone.waitForExit().has_value());
    EXPECT_FALSE(platform.peekImagePath(id).ok());
}

TEST_F(ProcessHandles, ProgramNamedWithSpacesAndParentheses) {
    test::TempDir dir;
    std::string copy = dir.path() + "/odd) name (x";
    std::filesystem::copy_file(helperPath("qr_helper_sleeper"), copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    auto child = start(copy);
    ProcessContext context;
    context.pidfdHasInode = false;  // so the open itself parses the stat line
    auto handle = LinuxProcessHandle::open(static_cast<std::uint32_t>(child->pid()), context);
    ASSERT_TRUE(handle.ok());
    EXPECT_EQ(*(*handle)->imagePath(), std::filesystem::canonical(copy).string());
    auto times = (*handle)->times();
    ASSERT_TRUE(times.ok());
    EXPECT_NE(times->creationTime, 0u);
    auto memory = (*handle)->memoryCounters();
    ASSERT_TRUE(memory.ok());
    EXPECT_GT(memory->pageFaultCount, 0u);
}

TEST_F(ProcessHandles, CloseRequestWithoutDisplayIsSigterm) {
    test::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    auto child = start(helperPath("qr_helper_sleeper"));
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);
    EXPECT_EQ(*handle->exitCode(), kStillActive);
    handle->requestClose();
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    auto status = child->waitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);  // the sleeper exits 0 only on SIGTERM
}

TEST_F(ProcessHandles, StubbornProcessOutlastsTheCloseRequestAndIsTerminated) {
    test::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    auto child = start(helperPath("qr_helper_stubborn"));
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);
    handle->requestClose();
    EXPECT_EQ(handle->waitForExit(200ms), WaitOutcome::TimedOut);
    auto code = handle->exitCode();
    ASSERT_TRUE(code.ok());
    EXPECT_EQ(*code, kStillActive);

    ASSERT_TRUE(handle->terminate(*code).ok());
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    auto after = handle->exitCode();
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(*after, 128u + SIGKILL);
    auto status = child->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
}

TEST_F(ProcessHandles, AnEndedProcessNotYetReapedIsGoneForAKill) {
    test::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    auto child = start(helperPath("qr_helper_stubborn"));
    ASSERT_TRUE(child->started());  // kill(-1) would reach every process
    ASSERT_EQ(::kill(child->pid(), SIGKILL), 0);
    // Wait (bounded) until the kernel shows it ended; the test does not reap it yet.
    std::string state;
    for (int i = 0; i < 200 && state != "Z"; ++i) {
        state = statusField(child->pid(), "State");
        if (state != "Z") std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(state, "Z");

    auto forKill = platform.openProcess(static_cast<std::uint32_t>(child->pid()), ProcessAccess::Kill);
    EXPECT_FALSE(forKill.ok());
    EXPECT_EQ(forKill.error(), ESRCH);
    child->waitForExit();
}

TEST_F(ProcessHandles, HandleKeepsActingOnTheProcessItOpened) {
    auto child = start(helperPath("qr_helper_sleeper"));
    pid_t pid = child->pid();
    auto handle = open(pid);
    ASSERT_TRUE(handle);
    child->kill();  // ended and reaped: the id is free for reuse now

    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    Status terminated = handle->terminate(0);
    EXPECT_FALSE(terminated.ok());
    EXPECT_EQ(terminated.error, ESRCH);
    EXPECT_NE(*handle->exitCode(), kStillActive);

    auto reopened = platform.openProcess(static_cast<std::uint32_t>(pid), ProcessAccess::Kill);
    if (!reopened.ok()) {
        EXPECT_EQ(reopened.error(), ESRCH);
        EXPECT_EQ(platform.errorText(reopened.error()), "No such process");
    } else {
        // The id was reused at once; the start time tells the new process apart.
        EXPECT_NE((*reopened)->startTime(), handle->startTime());
    }
}

TEST_F(ProcessHandles, StartTimeIdentifiesTheProcessInstance) {
    auto child = start(helperPath("qr_helper_sleeper"));
    auto handle = open(child->pid());
    auto again = open(child->pid());
    ASSERT_TRUE(handle && again);
    EXPECT_NE(handle->startTime(), 0u);
    EXPECT_EQ(handle->startTime(), again->startTime());
    // Another process has another identity. (Its order says nothing: pidfs
    // numbers its inodes in an order of its own on some kernels.)
    auto parent = platform.openProcess(static_cast<std::uint32_t>(getppid()), ProcessAccess::Full);
    if (!parent.ok()) GTEST_SKIP() << "the parent process cannot be opened here";
    EXPECT_NE((*parent)->startTime(), handle->startTime());
}

TEST_F(ProcessHandles, WithoutPidfsTheIdentityIsTheStartTime) {
    auto child = start(helperPath("qr_helper_sleeper"));
    ProcessContext context;
    context.pidfdHasInode = false;  // as on kernels before 6.9
    auto handle = LinuxProcessHandle::open(static_cast<std::uint32_t>(child->pid()), context);
    ASSERT_TRUE(handle.ok());
    auto stat = parseStat(test::readFile("/proc/" + std::to_string(child->pid()) + "/stat"));
    ASSERT_TRUE(stat.has_value());
    EXPECT_EQ((*handle)->startTime(), stat->startTicks);
}

TEST_F(ProcessHandles, IdZeroAndMissingIdsAreGone) {
    for (std::uint32_t id : {0u, 0x7FFFFFF0u}) {
        auto handle = platform.openProcess(id, ProcessAccess::Full);
        ASSERT_FALSE(handle.ok()) << id;
        EXPECT_EQ(handle.error(), ESRCH) << id;
    }
}

// Runs body in a child process that has become the given user; returns its
// exit code (body returns a bit mask of failed checks, 0 for none).
int runAsUser(uid_t uid, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(100);
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(ProcessHandles, AnotherUsersProcessIsRefused) {
    constexpr uid_t kNobody = 65534;
    auto refusedAsUser = [] {
        LinuxPlatform own;
        int failed = 0;
        auto init = own.openProcess(1, ProcessAccess::Full);
        if (init.ok() || (init.error() != EACCES && init.error() != EPERM)) failed |= 1;
        auto retry = own.OpenProcessWithDebugPrivilege(1, ProcessAccess::Kill);
        if (retry.ok() || (retry.error() != EACCES && retry.error() != EPERM)) failed |= 2;
        if (!own.openProcess(static_cast<std::uint32_t>(getpid()), ProcessAccess::Full).ok()) failed |= 4;
        if (*own.IsRunningAsAdmin() || *own.IsUserInAdminGroup()) failed |= 8;
        return failed;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(refusedAsUser(), 0);
        return;
    }
    EXPECT_EQ(runAsUser(kNobody, refusedAsUser), 0);
    EXPECT_TRUE(*platform.IsRunningAsAdmin());
    EXPECT_TRUE(*platform.IsUserInAdminGroup());
}

TEST_F(ProcessHandles, OwnerIsTheAccountOfTheRealUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start processes of other users";
    struct Case {
        uid_t uid;
        std::string owner;
    } cases[] = {{65534, lookUpAccountName(65534)}, {54321, "54321"}};
    for (const Case& c : cases) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            alarm(30);
            close(ready[0]);
            if (setgid(c.uid) != 0 || setuid(c.uid) != 0) _exit(1);
            (void)!write(ready[1], "r", 1);
            pause();
            _exit(0);
        }
        ASSERT_GT(pid, 0) << "fork failed";  // kill(-1) would reach every process
        // Killed and reaped however the checks below end.
        struct Reaper {
            pid_t pid;
            ~Reaper() {
                kill(pid, SIGKILL);
                while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }
        } reaper{pid};
        close(ready[1]);
        char byte = 0;
        const ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        ASSERT_EQ(got, 1);
        auto handle = open(pid);
        ASSERT_TRUE(handle);
        auto owner = handle->owner();
        ASSERT_TRUE(owner.ok());
        EXPECT_EQ(*owner, c.owner);
    }
}

}  // namespace
}  // namespace qr::platform::linux_impl
