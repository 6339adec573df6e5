// Process links, suspension and the window under a point on Windows, with
// helpers of our own.
#include <algorithm>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "platform/process_links.h"
#include "platform/process_suspension.h"
#include "platform/window_owner.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

class WindowsFindAct : public ::testing::Test {
protected:
    std::unique_ptr<ChildProcess> Start(const std::string& helper) {
        auto child = std::make_unique<ChildProcess>(HelperPath(helper), std::vector<std::string>{});
        EXPECT_TRUE(child->WaitForLine("ready")) << helper << " did not start: " << child->err;
        return child;
    }
    // The identity a handle gives the child (its creation time).
    std::uint64_t Identity(const ChildProcess& child) {
        auto handle = owned->roles().processes.openProcess(child.pid());
        return handle ? (*handle)->startTime() : 0;
    }

    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};
};

TEST_F(WindowsFindAct, TheLinksNameTheChildsParentAndItsStart) {
    auto child = Start("qr_helper_sleeper");
    const auto links = platform::ReadProcessLinks();
    ASSERT_TRUE(links.ok());
    const auto found = std::find_if(links->begin(), links->end(),
                                    [&](const platform::ProcessLink& link) { return link.id == child->pid(); });
    ASSERT_NE(found, links->end());
    EXPECT_EQ(found->parentId, OwnProcessId());
    EXPECT_EQ(found->started, Identity(*child));
    EXPECT_NE(found->started, 0u);
}

TEST_F(WindowsFindAct, ASuspendedWindowIsResumedSoThatItClosesOnWmClose) {
    auto child = Start("qr_helper_window");
    const std::uint64_t identity = Identity(*child);
    ASSERT_NE(identity, 0u);
    EXPECT_FALSE(platform::SuspendProcess(child->pid(), identity + 1).ok()) << "another instance of the id";
    ASSERT_TRUE(platform::SuspendProcess(child->pid(), identity).ok());
    // Suspended, its window would never see WM_CLOSE and it would be terminated.
    engine.TakeSnapshot(true);
    const std::string line = KillOutcomeLine(engine.KillOneProcess(child->pid(), nullptr)).value_or("");
    EXPECT_NE(line.find("Killed by Sending Message WM_CLOSE"), std::string::npos) << line;
    EXPECT_TRUE(ExitedWith(child->WaitForExit(), 0));
}

TEST_F(WindowsFindAct, ThePointOnAWindowNamesItsProcess) {
    // The helper's window stands at 10,10 and is 200 by 120 pixels.
    auto child = Start("qr_helper_window");
    const auto owner = platform::ProcessOfWindowAt(110, 70);
    ASSERT_TRUE(owner.ok()) << owner.error();
    EXPECT_EQ(*owner, child->pid());
}

}  // namespace
}  // namespace qr::test
