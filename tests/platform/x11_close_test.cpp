// The close request of windowed processes, under an X server of the test's
// own: with the X-Resource extension (client pids from the server) and
// without it (_NET_WM_PID and WM_CLIENT_MACHINE).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/linux/linux_platform.h"
#include "test_support.h"
#include "x_test_client.h"

namespace qr::platform::linux_impl {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::helperPath;

std::string findXvfb() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

// Starts Xvfb, which picks a free display and names it on its output.
class XServer {
public:
    explicit XServer(bool withResourceExtension) {
        std::string program = findXvfb();
        if (program.empty()) return;
        std::vector<std::string> args{"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
        if (!withResourceExtension) args.insert(args.end(), {"-extension", "X-Resource"});
        server_ = std::make_unique<ChildProcess>(program, args);
        if (auto number = server_->readLine(20s); number && !number->empty()) display_ = ":" + *number;
    }
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<ChildProcess> server_;  // killed and reaped with the fixture
    std::string display_;
};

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
    ProcessHandlePtr open(pid_t pid) {
        auto handle = platform.openProcess(static_cast<std::uint32_t>(pid), ProcessAccess::Full);
        EXPECT_TRUE(handle.ok());
        return handle.ok() ? std::move(*handle) : nullptr;
    }
    std::unique_ptr<XServer> server_;
    std::unique_ptr<test::ScopedEnv> display_;
    LinuxPlatform platform;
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
    platform.requestWindowsClose(static_cast<std::uint32_t>(target->pid()));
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
    platform.requestWindowsClose(static_cast<std::uint32_t>(sleeper->pid()));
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
    EXPECT_EQ(*handle->exitCode(), kStillActive);
    ASSERT_TRUE(handle->terminate(kStillActive).ok());
    EXPECT_EQ(handle->waitForExit(10s), WaitOutcome::Exited);
}

INSTANTIATE_TEST_SUITE_P(Server, X11Close, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithXRes") : std::string("WithoutXRes");
                         });

}  // namespace
}  // namespace qr::platform::linux_impl
