// The process of the window under a point, under an X server of the test's
// own: with the X-Resource extension (client pids from the server) and
// without it (_NET_WM_PID naming this host).
#include <gtest/gtest.h>

#include "platform/window_owner.h"
#include "test_support.h"
#include "x_server.h"

namespace qr::platform {
namespace {

using test::ChildProcess;
using test::helperPath;

class WindowOwner : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (test::findXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
        server_ = std::make_unique<test::XServer>(GetParam());
        ASSERT_FALSE(server_->display().empty()) << "the X server did not start";
        display_ = std::make_unique<test::ScopedEnv>("DISPLAY", server_->display());
    }
    std::unique_ptr<test::XServer> server_;
    std::unique_ptr<test::ScopedEnv> display_;
};

TEST_P(WindowOwner, PointsOnAWindowNameItsProcessAndTheDesktopNone) {
    // The helper's window stands at 10,10 and is 200 by 100 pixels.
    ChildProcess window(helperPath("qr_helper_x11_window"), {});
    ASSERT_TRUE(window.waitForLine("ready"));
    for (auto [x, y] : {std::pair{11, 11}, std::pair{110, 60}, std::pair{209, 109}}) {
        const Result<std::uint32_t> owner = ProcessOfWindowAt(x, y);
        ASSERT_TRUE(owner.ok()) << x << "," << y << ": " << owner.error();
        EXPECT_EQ(*owner, static_cast<std::uint32_t>(window.pid())) << x << "," << y;
    }
    EXPECT_FALSE(ProcessOfWindowAt(600, 500).ok());
}

TEST_P(WindowOwner, NoDisplayFails) {
    test::ScopedEnv none("DISPLAY", std::nullopt);
    EXPECT_FALSE(ProcessOfWindowAt(20, 20).ok());
}

INSTANTIATE_TEST_SUITE_P(Server, WindowOwner, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithResourceExtension")
                                               : std::string("WithoutResourceExtension");
                         });

}  // namespace
}  // namespace qr::platform
