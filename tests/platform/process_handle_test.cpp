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
#include "platform/linux/process_handle.h"
#include "test_system.h"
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


Instant instantNow() { return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()); }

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
        auto handle = platform.processes.openProcess(static_cast<std::uint32_t>(pid));
        EXPECT_TRUE(handle.ok()) << handle.error().text;
        return handle.ok() ? std::move(*handle) : nullptr;
    }
    // The same process opened for ending it.
    ControlledProcessPtr control(pid_t pid) {
        auto handle = platform.control.openForControl(static_cast<std::uint32_t>(pid));
        EXPECT_TRUE(handle.ok()) << handle.error().text;
        return handle.ok() ? std::move(*handle) : nullptr;
    }
    TestSystem platform;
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

    auto ids = platform.processes.enumerateProcessIds();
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
            ASSERT_TRUE(platform.processes.enumerateProcessIds().ok());
            for (auto& child : children) EXPECT_TRUE(open(child->pid()));
        }
    }  // the helpers are killed and reaped here
    EXPECT_TRUE(platform.processes.enumerateProcessIds().ok());
    EXPECT_TRUE(platform.processes.enumerateProcessIds().ok());
    EXPECT_EQ(openFiles(), before);
}

TEST_F(ProcessHandles, AttributesOfAChildMatchWhatTheSystemShows) {
    auto child = start(helperPath("qr_helper_sleeper"));
    const Instant before = instantNow();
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
    // Started within the last minute (the helper ends after one), not in the future.
    EXPECT_LE(times->creation, before + 1s);
    EXPECT_GE(times->creation, before - 1min);
    EXPECT_FALSE(times->exit.has_value());
    EXPECT_LT(times->kernel + times->user, 1min);
}

TEST_F(ProcessHandles, TheParentIsTheProcessThatStartedIt) {
    auto child = start(helperPath("qr_helper_sleeper"));
    const auto parent = platform.processes.parentProcessId(static_cast<std::uint32_t>(child->pid()));
    ASSERT_TRUE(parent.ok()) << parent.error().text;
    EXPECT_EQ(*parent, static_cast<std::uint32_t>(getpid()));
    const auto own = platform.processes.parentProcessId(static_cast<std::uint32_t>(getpid()));
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(*own, static_cast<std::uint32_t>(getppid()));
    const auto none = platform.processes.parentProcessId(0x7FFFFFF0u);
    ASSERT_FALSE(none.ok()) << "no such process";
    EXPECT_EQ(none.error().kind, ProcessFailure::Gone);
    EXPECT_EQ(none.error().text, "No such process");
}

TEST_F(ProcessHandles, KernelThreadOpensButHasNoImage) {
    auto stat = parseStat(test::readFile("/proc/2/stat"));
    if (!stat || stat->name != "kthreadd") GTEST_SKIP() << "no kernel threads visible";
    auto handle = open(2);
    ASSERT_TRUE(handle);
    auto path = handle->imagePath();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().code, ENOENT);
    EXPECT_EQ(path.error().kind, ProcessFailure::Other) << "the process is there";
    const auto peeked = platform.processes.peekImagePath(2);
    ASSERT_FALSE(peeked.ok());
    EXPECT_EQ(peeked.error().kind, ProcessFailure::Other) << "not gone, only without an image";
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
        const auto peeked = platform.processes.peekImagePath(static_cast<std::uint32_t>(pid));
        ASSERT_TRUE(peeked.ok()) << pid;
        EXPECT_EQ(*peeked, *handle->imagePath()) << pid;
    }
    ASSERT_EQ(unlink(copy.c_str()), 0);
    EXPECT_EQ(*platform.processes.peekImagePath(static_cast<std::uint32_t>(child->pid())),
              std::filesystem::canonical(dir.path()).string() + "/peeked (deleted");

    ChildProcess gone(helperPath("qr_helper_sleeper"));
    ASSERT_TRUE(gone.started());
    const auto id = static_cast<std::uint32_t>(gone.pid());
    ASSERT_EQ(kill(gone.pid(), SIGKILL), 0);
    ASSERT_TRUE(gone.waitForExit().has_value());
    const auto afterEnd = platform.processes.peekImagePath(id);
    ASSERT_FALSE(afterEnd.ok());
    EXPECT_EQ(afterEnd.error().kind, ProcessFailure::Gone);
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
    EXPECT_NE(times->creation.time_since_epoch().count(), 0);
    auto memory = (*handle)->memoryCounters();
    ASSERT_TRUE(memory.ok());
    EXPECT_GT(memory->pageFaultCount, 0u);
}

TEST_F(ProcessHandles, CloseRequestWithoutDisplayIsSigterm) {
    test::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    auto child = start(helperPath("qr_helper_sleeper"));
    auto handle = control(child->pid());
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->exitState()->running);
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
    auto handle = control(child->pid());
    ASSERT_TRUE(handle);
    handle->requestClose();
    EXPECT_EQ(handle->waitForExit(200ms), WaitOutcome::TimedOut);
    auto state = handle->exitState();
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state->running);

    ASSERT_TRUE(handle->terminate().ok());
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    auto after = handle->exitState();
    ASSERT_TRUE(after.ok());
    EXPECT_FALSE(after->running);
    EXPECT_EQ(after->code, 128u + SIGKILL);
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

    auto forKill = platform.control.openForControl(static_cast<std::uint32_t>(child->pid()));
    ASSERT_FALSE(forKill.ok());
    EXPECT_EQ(forKill.error().kind, ProcessFailure::Gone);
    EXPECT_EQ(forKill.error().code, ESRCH);
    child->waitForExit();
}

TEST_F(ProcessHandles, HandleKeepsActingOnTheProcessItOpened) {
    auto child = start(helperPath("qr_helper_sleeper"));
    pid_t pid = child->pid();
    auto handle = control(pid);
    ASSERT_TRUE(handle);
    child->kill();  // ended and reaped: the id is free for reuse now

    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    ProcessStatus terminated = handle->terminate();
    ASSERT_FALSE(terminated.ok());
    EXPECT_EQ(terminated.error->kind, ProcessFailure::Gone);
    EXPECT_EQ(terminated.error->code, ESRCH);
    EXPECT_FALSE(handle->exitState()->running);

    auto reopened = platform.control.openForControl(static_cast<std::uint32_t>(pid));
    if (!reopened.ok()) {
        EXPECT_EQ(reopened.error().kind, ProcessFailure::Gone);
        EXPECT_EQ(reopened.error().code, ESRCH);
        EXPECT_EQ(reopened.error().text, "No such process");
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
    auto parent = platform.processes.openProcess(static_cast<std::uint32_t>(getppid()));
    if (!parent.ok()) GTEST_SKIP() << "the parent process cannot be opened here";
    EXPECT_NE((*parent)->startTime(), handle->startTime());
}

// A batch kill names the instance it means: another one under the id is
// reported gone and never touched.
TEST_F(ProcessHandles, ABatchOpensOnlyTheInstanceItWasGiven) {
    test::ScopedEnv noDisplay("DISPLAY", std::nullopt);
    auto child = start(helperPath("qr_helper_sleeper"));
    const auto id = static_cast<std::uint32_t>(child->pid());
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);
    const std::unique_ptr<ProcessBatch> batch = platform.control.newBatch();
    auto other = batch->add(id, handle->startTime() + 1);
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().kind, ProcessFailure::Gone);
    EXPECT_EQ(other.error().text, "No such process");
    batch->requestCloseAll();
    EXPECT_FALSE(child->waitForExit(300ms).has_value()) << "the process that runs under the id was signalled";

    auto same = batch->add(id, handle->startTime());
    ASSERT_TRUE(same.ok()) << same.error().text;
    EXPECT_EQ((*same)->startTime(), handle->startTime());
    batch->requestCloseAll();
    EXPECT_EQ(batch->waitForAllExit(10s), std::vector<bool>{true});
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
        auto handle = platform.processes.openProcess(id);
        ASSERT_FALSE(handle.ok()) << id;
        EXPECT_EQ(handle.error().kind, ProcessFailure::Gone) << id;
        EXPECT_EQ(handle.error().code, ESRCH) << id;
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
        TestSystem own;
        int failed = 0;
        auto init = own.processes.openProcess(1);
        if (init.ok() || (init.error().code != EACCES && init.error().code != EPERM) ||
            init.error().kind != ProcessFailure::AccessDenied)
            failed |= 1;
        auto retry = own.control.openForControl(1);
        if (retry.ok() || retry.error().kind != ProcessFailure::AccessDenied) failed |= 2;
        if (!own.processes.openProcess(static_cast<std::uint32_t>(getpid())).ok()) failed |= 4;
        if (*own.desktop.isRunningAsAdmin() || *own.desktop.isUserInAdminGroup()) failed |= 8;
        return failed;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(refusedAsUser(), 0);
        return;
    }
    EXPECT_EQ(runAsUser(kNobody, refusedAsUser), 0);
    EXPECT_TRUE(*platform.desktop.isRunningAsAdmin());
    EXPECT_TRUE(*platform.desktop.isUserInAdminGroup());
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
