// The close request of windowed processes, under an X server of the test's
// own: with the X-Resource extension (client pids from the server) and
// without it (_NET_WM_PID and WM_CLIENT_MACHINE).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <signal.h>
#include <thread>

#include "test_system.h"
#include "test_support.h"
#include "x_server.h"
#include "x_test_client.h"

namespace qr::platform::linux_impl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::helperPath;
using test::findXvfb;
using test::XServer;

class X11Close : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        server_ = std::make_unique<XServer>(GetParam());
        ASSERT_FALSE(server_->display().empty()) << "the X server did not start";
        display_ = std::make_unique<test::ScopedEnv>("DISPLAY", server_->display());
    }

    std::unique_ptr<ChildProcess> startWindow(std::vector<std::string> args = {}) {
        auto child = std::make_unique<ChildProcess>(helperPath("qr_helper_x11_window"), args);
        EXPECT_TRUE(child->waitForLine("ready"));
        return child;
    }
    std::unique_ptr<ChildProcess> startWindowless(const std::string& helper) {
        auto child = std::make_unique<ChildProcess>(helperPath(helper));
        EXPECT_TRUE(child->waitForLine("ready"));
        return child;
    }
    ControlledProcessPtr open(pid_t pid) {
        auto handle = platform.control.openForControl(static_cast<std::uint32_t>(pid));
        EXPECT_TRUE(handle.ok());
        return handle.ok() ? std::move(*handle) : nullptr;
    }
    std::unique_ptr<XServer> server_;
    std::unique_ptr<test::ScopedEnv> display_;
    TestSystem platform;
};

TEST_P(X11Close, ServerOffersTheExtensionAsConfigured) {
    EXPECT_EQ(test::displayHasResourceExtension(), GetParam());
}

TEST_P(X11Close, WindowedProcessClosesOnWmDeleteWindow) {
    auto child = startWindow();
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);
    handle->requestClose();
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    auto status = child->waitForExit();
    ASSERT_TRUE(status.has_value());
    // The helper ignores SIGTERM: exit 0 means the window message reached it.
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_P(X11Close, OnlyTheTargetsWindowsAreAsked) {
    auto target = startWindow({"--ignore-delete"});
    auto other = startWindow({"--ignore-delete"});
    platform.control.requestWindowsClose(static_cast<std::uint32_t>(target->pid()));
    EXPECT_EQ(target->readLine(), "delete ignored 0");

    // The test's own message comes after the platform's at the server, so
    // the other helper's first message must be the test's.
    ASSERT_TRUE(test::sendMarkedDeleteToAllWindows(4711));
    EXPECT_EQ(other->readLine(), "delete ignored 4711");
    EXPECT_EQ(target->readLine(), "delete ignored 4711");
}

TEST_P(X11Close, WindowsCloseRequestNeverSignals) {
    auto sleeper = std::make_unique<ChildProcess>(helperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper->waitForLine("ready"));
    platform.control.requestWindowsClose(static_cast<std::uint32_t>(sleeper->pid()));
    // A SIGTERM would end the sleeper at once.
    EXPECT_FALSE(sleeper->waitForExit(300ms).has_value());
}

TEST_P(X11Close, ProcessWithoutWindowsGetsSigterm) {
    auto sleeper = std::make_unique<ChildProcess>(helperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper->waitForLine("ready"));
    auto window = startWindow({"--ignore-delete"});  // someone else's window on the display
    auto handle = open(sleeper->pid());
    ASSERT_TRUE(handle);
    handle->requestClose();
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
    auto status = sleeper->waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST_P(X11Close, WindowThatIgnoresTheRequestIsNotSignalledEither) {
    auto child = startWindow({"--ignore-delete"});
    auto handle = open(child->pid());
    ASSERT_TRUE(handle);
    handle->requestClose();
    EXPECT_EQ(child->readLine(), "delete ignored 0");
    EXPECT_TRUE(handle->exitState()->running);
    ASSERT_TRUE(handle->terminate().ok());
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
}

TEST_P(X11Close, OneBatchAsksEveryWindowAndSignalsOnlyTheWindowless) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    children.push_back(startWindow());
    children.push_back(startWindow({"--ignore-delete"}));
    children.push_back(startWindowless("qr_helper_sleeper"));
    children.push_back(startWindow());
    children.push_back(startWindowless("qr_helper_stubborn"));
    const std::unique_ptr<ProcessBatch> batch = platform.control.newBatch();
    std::vector<ControlledProcess*> members;
    std::vector<ControlledProcessPtr> handles;  // each process once more, to look at it after the batch
    for (auto& child : children) {
        auto added = batch->add(static_cast<std::uint32_t>(child->pid()), 0);
        ASSERT_TRUE(added.ok());
        members.push_back(*added);
        handles.push_back(open(child->pid()));
        ASSERT_TRUE(handles.back());
    }
    batch->requestCloseAll();
    EXPECT_EQ(children[1]->readLine(), "delete ignored 0");

    // Those that close do so within one wait; the others are still there.
    batch->release(members[1]);
    batch->release(members[4]);
    EXPECT_EQ(batch->waitForAllExit(10s), (std::vector<bool>{true, true, true}));
    // The windowed helpers ignore SIGTERM: exit 0 means the window message
    // reached them; the sleeper exits 0 on SIGTERM.
    for (std::size_t i : {0, 2, 3}) {
        auto status = children[i]->waitForExit();
        ASSERT_TRUE(status.has_value()) << i;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << i;
    }
    for (std::size_t i : {1, 4}) EXPECT_TRUE(handles[i]->exitState()->running) << i;
}

INSTANTIATE_TEST_SUITE_P(Server, X11Close, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithXRes") : std::string("WithoutXRes");
                         });

// Runs work beside the test and tells whether it ended within limit; a hung
// call shows as a failure rather than as a test that never ends. unblock
// then frees it, so that it can always be joined.
bool returnsWithin(std::chrono::seconds limit, const std::function<void()>& work, const std::function<void()>& unblock) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    const bool returned = finished.wait_for(limit) == std::future_status::ready;
    unblock();
    worker.join();
    return returned;
}

TEST(StoppedXServer, CloseRequestsSendTheSignalInsteadOfWaitingForIt) {
    if (findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "the X server did not start";
    test::ScopedEnv display("DISPLAY", server.display());
    TestSystem platform;
    std::vector<std::unique_ptr<ChildProcess>> sleepers;
    std::vector<ControlledProcessPtr> handles;
    const std::unique_ptr<ProcessBatch> batch = platform.control.newBatch();
    for (int i = 0; i < 4; ++i) {
        sleepers.push_back(std::make_unique<ChildProcess>(helperPath("qr_helper_sleeper")));
        ASSERT_TRUE(sleepers.back()->waitForLine("ready"));
        const auto id = static_cast<std::uint32_t>(sleepers.back()->pid());
        if (i == 1 || i == 2) {
            ASSERT_TRUE(batch->add(id, 0).ok());
            handles.push_back(nullptr);
            continue;
        }
        auto handle = platform.control.openForControl(id);
        ASSERT_TRUE(handle.ok());
        handles.push_back(std::move(*handle));
    }

    // The stopped server still accepts connections but answers nothing.
    ASSERT_EQ(kill(server.pid(), SIGSTOP), 0);
    const bool returned = returnsWithin(
        20s,
        [&] {
            handles[0]->requestClose();
            batch->requestCloseAll();
            platform.control.requestWindowsClose(static_cast<std::uint32_t>(sleepers[3]->pid()));
        },
        [&] { kill(server.pid(), SIGCONT); });
    ASSERT_TRUE(returned) << "a close request waited for the stopped display";

    for (int i = 0; i < 3; ++i) {
        auto status = sleepers[i]->waitForExit();
        ASSERT_TRUE(status.has_value()) << "sleeper " << i << " got no SIGTERM";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << i;
    }
    EXPECT_TRUE(handles[3]->exitState()->running) << "asking windows to close never signals";
}

TEST(NoXServer, EveryProcessOfABatchGetsTheSignal) {
    test::ScopedEnv display("DISPLAY", std::nullopt);
    TestSystem platform;
    std::vector<std::unique_ptr<ChildProcess>> sleepers;
    const std::unique_ptr<ProcessBatch> batch = platform.control.newBatch();
    for (int i = 0; i < 3; ++i) {
        sleepers.push_back(std::make_unique<ChildProcess>(helperPath("qr_helper_sleeper")));
        ASSERT_TRUE(sleepers.back()->waitForLine("ready"));
        ASSERT_TRUE(batch->add(static_cast<std::uint32_t>(sleepers.back()->pid()), 0).ok());
    }
    batch->requestCloseAll();
    std::vector<std::size_t> heard;
    EXPECT_EQ(batch->waitForAllExit(10s, [&](std::size_t i) { heard.push_back(i); }),
              (std::vector<bool>{true, true, true}));
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::size_t>{0, 1, 2})) << "each exit is told once";
    EXPECT_TRUE(platform.control.newBatch()->waitForAllExit(10s).empty());
}

TEST(BatchWait, TellsOnlyTheExitsThatHappenAndEndsAtTheLimit) {
    TestSystem platform;
    std::vector<std::unique_ptr<ChildProcess>> children;
    const std::unique_ptr<ProcessBatch> batch = platform.control.newBatch();
    std::vector<ControlledProcess*> members;
    for (const char* helper : {"qr_helper_stubborn", "qr_helper_sleeper", "qr_helper_stubborn"}) {
        children.push_back(std::make_unique<ChildProcess>(helperPath(helper)));
        ASSERT_TRUE(children.back()->waitForLine("ready"));
        auto added = batch->add(static_cast<std::uint32_t>(children.back()->pid()), 0);
        ASSERT_TRUE(added.ok());
        members.push_back(*added);
    }
    ASSERT_EQ(kill(children[1]->pid(), SIGTERM), 0);
    std::vector<std::size_t> heard;
    EXPECT_EQ(batch->waitForAllExit(300ms, [&](std::size_t i) { heard.push_back(i); }),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(heard, std::vector<std::size_t>{1});
    EXPECT_TRUE(members[0]->exitState()->running);
}

}  // namespace
}  // namespace qr::platform::linux_impl
