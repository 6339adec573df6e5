// The kill engine on Windows with helpers of our own: WM_CLOSE to a window
// that closes and to one that ignores it (terminated after the grace
// period), a console helper without windows, and TerminateProcess through
// the platform's process handle.
#include <regex>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

class WindowsKill : public ::testing::Test {
protected:
    std::unique_ptr<ChildProcess> Start(const std::string& helper, const std::vector<std::string>& args = {}) {
        auto child = std::make_unique<ChildProcess>(HelperPath(helper), args);
        EXPECT_TRUE(child->WaitForLine("ready")) << helper << " did not start: " << child->err;
        return child;
    }
    // The outcome line of one kill of a listed child.
    std::string Kill(const ChildProcess& child) {
        engine.TakeSnapshot(true);
        if (engine.FindEntry(child.pid()) < 0) return "not listed";
        return KillOutcomeLine(engine.KillOneProcess(child.pid(), nullptr)).value_or("");
    }
    // The duration of line when it matches "Process NAME (Id: ID) <how> -
    // Duration: N msec"; -1 when it does not.
    static int Duration(const std::string& line, const std::string& helper, const ChildProcess& child,
                        const std::string& how) {
        const std::regex pattern("Process " + helper + "\\.exe \\(Id: " + std::to_string(child.pid()) + "\\) " + how +
                                 " - Duration: (\\d+) msec");
        std::smatch match;
        return std::regex_match(line, match, pattern) ? std::stoi(match[1].str()) : -1;
    }

    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};
};

TEST_F(WindowsKill, AWindowThatClosesOnWmCloseIsNotTerminated) {
    auto child = Start("qr_helper_window");
    const std::string line = Kill(*child);
    EXPECT_GE(Duration(line, "qr_helper_window", *child, "Killed by Sending Message WM_CLOSE"), 0) << line;
    EXPECT_TRUE(ExitedWith(child->WaitForExit(), 0)) << "it closed its window itself";
}

TEST_F(WindowsKill, AWindowThatIgnoresWmCloseIsTerminatedAfterTheGracePeriod) {
    auto child = Start("qr_helper_window", {"--ignore-close"});
    const std::string line = Kill(*child);
    EXPECT_GE(Duration(line, "qr_helper_window", *child, "Killed using TerminateProcess Function"),
              kKillGraceMilliseconds)
        << line;
    EXPECT_TRUE(child->WaitForText("close ignored")) << "WM_CLOSE reached the window";
    const auto status = child->WaitForExit();
    EXPECT_TRUE(EndedByForce(status)) << Describe(status);
}

TEST_F(WindowsKill, AHiddenTopLevelWindowIsAskedToo) {
    auto child = Start("qr_helper_sleeper");
    const std::string line = Kill(*child);
    EXPECT_GE(Duration(line, "qr_helper_sleeper", *child, "Killed by Sending Message WM_CLOSE"), 0) << line;
    EXPECT_TRUE(ExitedWith(child->WaitForExit(), 0));
}

TEST_F(WindowsKill, AConsoleHelperWithoutWindowsIsTerminatedWithTheStillActiveCode) {
    auto child = Start("qr_helper_stubborn");
    const std::string line = Kill(*child);
    EXPECT_GE(Duration(line, "qr_helper_stubborn", *child, "Killed using TerminateProcess Function"),
              kKillGraceMilliseconds)
        << line;
    const auto status = child->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, static_cast<int>(STILL_ACTIVE)) << "terminated with its own exit code";
}

TEST_F(WindowsKill, TheProcessHandleTerminatesWithItsRunningCodeAndSeesTheExit) {
    auto child = Start("qr_helper_stubborn");
    auto handle = owned->roles().control.openForControl(child->pid());
    ASSERT_TRUE(handle) << handle.error().text;
    EXPECT_EQ((*handle)->waitForExit(0ms), platform::WaitOutcome::TimedOut);
    const auto running = (*handle)->exitState();
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->running);
    ASSERT_TRUE((*handle)->terminate());
    EXPECT_EQ((*handle)->waitForExit(10s), platform::WaitOutcome::Exited);
    const auto ended = (*handle)->exitState();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->running);
    EXPECT_EQ(ended->code, static_cast<std::uint32_t>(STILL_ACTIVE));
    EXPECT_TRUE(ExitedWith(child->WaitForExit(), static_cast<int>(STILL_ACTIVE)));
}

TEST_F(WindowsKill, AnIdOfNoProcessIsReportedWithTheSystemsReason) {
    const std::uint32_t none = 0x7FFFFFF0;  // ids are multiples of 4 far below this
    auto handle = owned->roles().control.openForControl(none);
    ASSERT_FALSE(handle);
    EXPECT_EQ(handle.error().kind, platform::ProcessFailure::Gone);
    EXPECT_EQ(handle.error().code, static_cast<platform::ErrorCode>(ERROR_INVALID_PARAMETER));
    const KillOutcome outcome = engine.KillOneProcess(none, nullptr);
    EXPECT_EQ(outcome.kind, KillOutcomeKind::UnableToKill);
    EXPECT_EQ(KillOutcomeLine(outcome).value_or(""), "Unable to Kill Process (Id: " + std::to_string(none) +
                                                         ") - Reason: " + handle.error().text);
}

}  // namespace
}  // namespace qr::test
