// Window placement through the real frame: the text written at close, and
// what a stored text brings back.
#include <wx/display.h>

#include "app/command_ids.h"
#include "frame/window_placement.h"
#include "desktop_session.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "test_display.h"

namespace qr::test {
namespace {

TEST_F(FrameTest, FirstStartIsCentredAndSavesTheNormalRectangle) {
    OpenFrame();
    EXPECT_EQ(ReadSetting(kPlacementSetting), "<absent>");
    frame_->RestoreWindowPlacement(false);
    PumpEvents();
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_FALSE(frame_->GetRestoreOutcome().fromStoredPlacement);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxRect rect = frame_->GetRect();
    EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 2);

    frame_->SetSize(120, 90, 800, 600);
    PumpEvents();
    frame_->SaveWindowPlacement();
    const wxRect now = frame_->GetRect();
    const auto stored = ParseWindowPlacement(ReadSetting(kPlacementSetting));
    ASSERT_TRUE(stored.has_value()) << ReadSetting(kPlacementSetting);
    EXPECT_EQ(stored->flags, 0u);
    EXPECT_EQ(stored->showCommand, kShowNormal);
    EXPECT_EQ(stored->left, now.x);
    EXPECT_EQ(stored->top, now.y);
    EXPECT_EQ(stored->right, now.x + now.width);
    EXPECT_EQ(stored->bottom, now.y + now.height);
}

TEST_F(FrameTest, ExitCommandSavesPlacementAndCloses) {
    OpenFrame();
    frame_->RestoreWindowPlacement(false);
    frame_->SetSize(200, 150, 800, 600);
    PumpEvents();
    const wxRect rect = frame_->GetRect();
    frame_->DispatchCommand(cmd::IDC_EXIT_APP);
    frame_ = nullptr;  // closing destroys it
    PumpEvents();
    char expected[96];
    std::snprintf(expected, sizeof expected, "0,1,-1,-1,-1,-1,%d,%d,%d,%d", rect.x, rect.y, rect.x + rect.width,
                  rect.y + rect.height);
    EXPECT_EQ(ReadSetting(kPlacementSetting), expected);
}

TEST_F(FrameTest, StoredPlacementIsRestored) {
    struct Case {
        const char* text;
        bool fromStored;
        bool maximized;
        wxRect rect;  // expected normal rectangle when from the stored text
    };
    const Case cases[] = {
        {"0,1,-1,-1,-1,-1,200,150,1000,750", true, false, {200, 150, 800, 600}},
        {"2,3,-1,-1,-1,-1,100,80,900,700", true, true, {100, 80, 800, 620}},
        {"0,2,-1,-1,-1,-1,300,200,1000,700", true, false, {300, 200, 700, 500}},  // saved minimized: normal
        {"0,1,-1,-1,-1,-1,5000,4000,5800,4600", true, false, {480, 424, 800, 600}},  // off-screen
        {"0,1,-1,-1,-1,-1,200,150,1000", false, false, {}},  // nine numbers
        {"garbage", false, false, {}},
        {"", false, false, {}},
    };
    const wxRect screen = wxDisplay(0u).GetClientArea();
    ASSERT_EQ(screen, wxRect(0, 0, 1280, 1024)) << "the cases assume the test X server's screen";
    for (const Case& c : cases) {
        WriteSetting(kPlacementSetting, c.text);
        OpenFrame();
        frame_->RestoreWindowPlacement(false);
        PumpEvents();
        const CMainFrame::RestoreOutcome& outcome = frame_->GetRestoreOutcome();
        EXPECT_TRUE(frame_->IsShown()) << c.text;
        EXPECT_FALSE(outcome.inTray) << c.text;
        EXPECT_EQ(outcome.fromStoredPlacement, c.fromStored) << c.text;
        EXPECT_EQ(outcome.maximized, c.maximized) << c.text;
        if (c.fromStored) {
            EXPECT_EQ(wxRect(outcome.rect.x, outcome.rect.y, outcome.rect.width, outcome.rect.height), c.rect)
                << c.text;
        } else {
            const wxRect rect = frame_->GetRect();
            EXPECT_NEAR(rect.x + rect.width / 2, screen.width / 2, 2) << c.text;
            EXPECT_NEAR(rect.y + rect.height / 2, screen.height / 2, 2) << c.text;
        }
        EXPECT_TRUE(prompts_.messages.empty()) << c.text;
    }
}

TEST_F(FrameTest, StartInTrayGoesToTheNotificationAreaOnlyWhereThereIsOne) {
    // Without a notification area (the Linux tests' X server) a window
    // hidden there could never be brought back, so it is shown instead;
    // wine's desktop, as Windows', has one.
    const bool area = TestDisplayHasNotificationArea();
    OpenFrame();
    frame_->RestoreWindowPlacement(true);
    PumpEvents();
    EXPECT_EQ(frame_->IsInTray(), area);
    EXPECT_EQ(frame_->GetRestoreOutcome().inTray, area);
    EXPECT_EQ(frame_->IsShown(), !area);
}

TEST_F(FrameTest, UnderAWindowManagerTheWindowGoesWhereItWasStoredOrIsCentred) {
    WindowManager manager;
    if (!manager.installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(manager.running());
    const wxRect screen = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* text;
        wxRect expected;  // empty: centred
        const char* picture;
    };
    const Case cases[] = {
        {"0,1,-1,-1,-1,-1,200,150,1000,750", {200, 150, 800, 600}, "placement_stored_openbox.png"},
        {"0,1,-1,-1,-1,-1,400,300,1100,800", {400, 300, 700, 500}, nullptr},
        {"", {}, "placement_centred_openbox.png"},
    };
    for (const Case& c : cases) {
        WriteSetting(kPlacementSetting, c.text);
        OpenFrame();
        frame_->RestoreWindowPlacement(false);
        // The window manager maps, places and decorates the window in its own
        // time: until the window stands still (10 s at most).
        wxRect last;
        int still = 0;
        PumpUntil(
            [&] {
                const wxRect now = frame_->GetRect();
                still = now == last ? still + 1 : 0;
                last = now;
                return frame_->IsShownOnScreen() && still >= 40;
            },
            std::chrono::seconds(10));
        const wxRect rect = frame_->GetRect();
        const wxRect client(frame_->GetScreenPosition(), frame_->GetClientSize());
        if (!c.expected.IsEmpty()) {
            // The decorations may add to the outer edge; its corner is where it was stored.
            EXPECT_NEAR(rect.x, c.expected.x, 2) << c.text << " at " << rect.x << "," << rect.y;
            EXPECT_NEAR(rect.y, c.expected.y, 2) << c.text << " at " << rect.x << "," << rect.y;
        } else {
            EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 30) << rect.x << "," << rect.y;
            EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 30) << rect.x << "," << rect.y;
        }
        // All of it on the screen, the status bar included.
        EXPECT_TRUE(screen.Contains(client)) << c.text;
        if (c.picture != nullptr) ASSERT_NO_FATAL_FAILURE(CaptureScreen(c.picture));
    }
}

}  // namespace
}  // namespace qr::test
