// Scan-and-kill in the main window: the ribbon's and the tray menu's states
// following the scan state, the notification area (a real one from trayer
// when it is installed), and the window as it looks while scanning.
#include <chrono>
#include <cstdint>

#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/taskbar.h>

#include "app/command_ids.h"
#include "app/system_description.h"
#include "desktop_session.h"
#include "frame/ribbon_layout.h"
#include "frame/tray_icon.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "view/quietreaper_view.h"
#include "view_child.h"

namespace qr::test {
namespace {

using namespace cmd;
using namespace std::chrono_literals;

class FrameScanTest : public FrameTest {
protected:
    CMainFrame& OpenWithView() {
        OpenFrame(true);
        frame_->RestoreWindowPlacement(false);
        PumpUntil([this] { return !frame_->GetViewLink()->SoonRefresh().Pending(); }, 5s);
        return *frame_;
    }
    // Start and Stop of the tray menu as it opens now.
    std::pair<bool, bool> TrayStartStop() {
        std::unique_ptr<wxMenu> menu(frame_->GetTrayIcon()->BuildMenu());
        EXPECT_EQ(CommandIdForMenuItem(menu->FindItemByPosition(0)->GetId()), ID_TRAY_OPEN);
        EXPECT_TRUE(menu->FindItemByPosition(0)->IsEnabled());
        EXPECT_TRUE(menu->IsEnabled(MenuItemIdFor(ID_TRAY_ABOUT)));
        return {menu->IsEnabled(MenuItemIdFor(ID_TRAY_SCAN_START)), menu->IsEnabled(MenuItemIdFor(ID_TRAY_SCAN_STOP))};
    }
};

TEST_F(FrameScanTest, TheTrayMenuAndTheRibbonFollowTheScanState) {
    OpenWithView();
    EXPECT_EQ(TrayStartStop(), std::make_pair(false, false)) << "empty list";
    EXPECT_FALSE(State(ID_SCAN_LIST_START).enabled);
    EXPECT_TRUE(State(ID_SCAN_LIST_EDIT).enabled);
    EXPECT_TRUE(State(ID_SCAN_KILL_LIST_LOAD).enabled);

    scan_.AddToScanList("qr-frame-scan-nothing-runs-by-this-name");
    scan_.frequency = 3600;
    EXPECT_EQ(TrayStartStop(), std::make_pair(true, false)) << "a list, stopped";
    EXPECT_TRUE(State(ID_SCAN_LIST_START).enabled);

    frame_->GetTrayIcon()->ChooseMenuItem(MenuItemIdFor(ID_TRAY_SCAN_START));
    EXPECT_TRUE(frame_->GetViewLink()->GetScanSession().Active());
    EXPECT_EQ(TrayStartStop(), std::make_pair(false, true)) << "scanning";
    EXPECT_FALSE(State(ID_SCAN_LIST_START).enabled);
    EXPECT_TRUE(State(ID_SCAN_LIST_STOP).enabled);
    for (int id : {ID_SCAN_LIST_EDIT, ID_SCAN_KILL_LIST_LOAD, ID_SCAN_LIST_ADD, ID_SCAN_LIST_REMOVE})
        EXPECT_FALSE(State(id).enabled) << id;

    frame_->DispatchCommand(ID_SCAN_LIST_STOP);  // the ribbon's stop
    EXPECT_FALSE(frame_->GetViewLink()->GetScanSession().Active());
    EXPECT_EQ(TrayStartStop(), std::make_pair(true, false));
}

// The minimize as the toolkit reports it once the desktop has done it (the
// test's X server has no window manager to do it).
void Minimize(CMainFrame& frame) {
    wxIconizeEvent minimized(frame.GetId(), true);
    minimized.SetEventObject(&frame);
    frame.ProcessWindowEvent(minimized);
    PumpEvents();
}

void Click(CTrayIcon& tray, wxEventType type) {
    wxTaskBarIconEvent click(type, &tray);
    tray.ProcessEvent(click);
    PumpEvents();
}

TEST_F(FrameScanTest, WithANotificationAreaTheWindowGoesToTheTrayAndComesBack) {
    NotificationArea area;
    if (!area.installed()) GTEST_SKIP() << "trayer is not installed";
    ASSERT_TRUE(area.running()) << "trayer did not take the notification area";
    OpenWithView();
    CTrayIcon& tray = *frame_->GetTrayIcon();

    // Minimize goes to the tray while the option says so.
    frame_->DispatchCommand(ID_MINIMIZE_TRAY);
    Minimize(*frame_);
    EXPECT_TRUE(frame_->IsInTray());
    EXPECT_FALSE(frame_->IsShown());
    EXPECT_TRUE(tray.IsIconInstalled());
    Click(tray, wxEVT_TASKBAR_LEFT_DOWN);
    EXPECT_FALSE(frame_->IsInTray());
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_FALSE(tray.IsIconInstalled());

    // The start switch goes there whatever the option says; a double click
    // or the menu's "Open" brings it back.
    frame_->DispatchCommand(ID_MINIMIZE_TASKBAR);
    CloseFrame();
    OpenFrame(true);
    frame_->RestoreWindowPlacement(true);
    PumpEvents();
    EXPECT_TRUE(frame_->IsInTray());
    EXPECT_FALSE(frame_->IsShown());
    Click(*frame_->GetTrayIcon(), wxEVT_TASKBAR_LEFT_DCLICK);
    EXPECT_TRUE(frame_->IsShown());
    ASSERT_TRUE(frame_->HideToTray(true));
    frame_->GetTrayIcon()->ChooseMenuItem(MenuItemIdFor(ID_TRAY_OPEN));
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_FALSE(frame_->IsInTray());

    // Minimized to the taskbar, no icon is shown.
    Minimize(*frame_);
    EXPECT_FALSE(frame_->IsInTray());
    EXPECT_FALSE(frame_->GetTrayIcon()->IsIconInstalled());
}

// Under a window manager, minimised as its title bar button does it: one
// click on the icon brings the window back, every time.
TEST_F(FrameScanTest, UnderAWindowManagerOneClickOnTheIconBringsTheMinimisedWindowBack) {
    WindowManager manager;
    NotificationArea area;
    if (!manager.installed() || !area.installed()) GTEST_SKIP() << "openbox or trayer is not installed";
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    ASSERT_TRUE(area.running()) << "trayer did not take the notification area";
    OpenWithView();
    ASSERT_TRUE(frame_->IsMinimizeToTray());
    ASSERT_TRUE(PumpUntil([this] { return frame_->IsShownOnScreen(); }, 5s));
    PumpFor(300ms);
    for (int round = 1; round <= 3; ++round) {
        // The window manager minimises the window and tells the program.
        frame_->Iconize(true);
        ASSERT_TRUE(PumpUntil([this] { return frame_->IsInTray(); }, 5s)) << "round " << round;
        PumpFor(300ms);
        EXPECT_FALSE(frame_->IsShown()) << "round " << round;
        Click(*frame_->GetTrayIcon(), wxEVT_TASKBAR_LEFT_DOWN);
        PumpFor(1000ms);
        EXPECT_FALSE(frame_->IsInTray()) << "round " << round << ": back in the tray after one click";
        EXPECT_TRUE(frame_->IsShownOnScreen()) << "round " << round;
        EXPECT_FALSE(frame_->IsIconized()) << "round " << round;
        if (HasFailure()) break;
    }
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("main_window_back_from_tray.png"));
}

TEST_F(FrameScanTest, MainWindowWhileScanningScreenshot) {
    DescribeSystem(system_->roles().facts, state_, [](const std::string&) {});
    OpenWithView();
    scan_.AddToScanList("qr-frame-scan-nothing-runs-by-this-name");
    scan_.frequency = 60;
    frame_->DispatchCommand(ID_SCAN_LIST_START);
    CQuietreaperView& view = *frame_->GetViewLink();
    for (int tick = 0; tick < 20; ++tick) view.OnScanTick();  // the bar a third full
    PumpFor(1500ms);  // a tick or two
    ASSERT_TRUE(ViewChild<wxGauge>(view, kNextScanProgressId)->IsShown());
    EXPECT_GE(ViewChild<wxGauge>(view, kNextScanProgressId)->GetValue(), 21);
    EXPECT_EQ(ViewChild<wxGauge>(view, kNextScanProgressId)->GetRange(), 60);
    frame_->RunUpdatePass();
    frame_->Refresh();
    frame_->Update();
    PumpEvents();

    ASSERT_NO_FATAL_FAILURE(CaptureScreen("main_window_scanning.png"));
    frame_->DispatchCommand(ID_SCAN_LIST_STOP);
}

}  // namespace
}  // namespace qr::test
