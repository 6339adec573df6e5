// Where the focus lands when a dialog opens: on the button the user is
// expected to press, never in a read-only box that shows a value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/timer.h>

#include "about/about_dlg.h"
#include "details/dos_devices_dlg.h"
#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_terminate_dlg.h"
#include "desktop_session.h"
#include "frame_test_fixture.h"
#include "update/update_check_dlg.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

// Shows dialog modally, as the user sees it, and returns the window that has
// the focus once it has stood on screen a moment (at most 10 s).
wxWindow* FocusWhenShown(wxDialog& dialog) {
    wxWindow* focus = nullptr;
    wxTimer looker;
    int ticks = 0, shownTicks = 0;
    looker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsShownOnScreen()) ++shownTicks;
        if (shownTicks < 6 && ++ticks < 200) return;
        looker.Stop();
        focus = wxWindow::FindFocus();
        dialog.EndModal(wxID_CANCEL);
    });
    looker.Start(50);
    dialog.ShowModal();
    looker.Stop();
    return focus;
}

std::string Describe(wxWindow* window) {
    if (window == nullptr) return "nothing";
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " '" + window->GetLabel().utf8_string() + "'";
}

using DialogFocusTest = FrameTest;

// Under a window manager, which gives the opened dialog the keyboard.
TEST_F(DialogFocusTest, EachDialogOpensWithTheFocusOnItsButton) {
    WindowManager manager;
    if (!manager.installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    SteerablePlatform offline;
    offline.internetConnection = false;
    DriveMap drives;
    drives.drives[0] = "/";
    drives.targets[0] = "/dev/root";
    drives.count = 1;
    const struct {
        const char* what;
        std::function<std::unique_ptr<wxDialog>()> make;
        wxWindowID button;
    } cases[] = {
        {"update", [&] {
             return std::make_unique<CUpdateCheckDlg>(
                 nullptr, UpdateCheckDlgParts{offline, settings_, *http_, "127.0.0.1:9", "http://product.example/", {}},
                 false);
         }, wxID_OK},
        {"about", [&] { return std::make_unique<CAboutDlg>(nullptr, system_->roles().network, [](const std::string&) {}); }, wxID_OK},
        {"DOS devices", [&] { return std::make_unique<CShowDOSDevicesDlg>(nullptr, drives); }, wxID_OK},
        {"confirm terminate", [&] {
             return std::make_unique<CConfirmTerminateDlg>(nullptr, 4711, "qr-focus.exe", "/opt/qr-focus.exe");
         }, wxID_OK},
        {"confirm critical", [&] {
             return std::make_unique<CConfirmKillCritProcDlg>(nullptr, 4, "qr-focus.exe", "/opt/qr-focus.exe", system_->roles().facts);
         }, wxID_OK},
    };
    for (const auto& c : cases) {
        std::unique_ptr<wxDialog> dialog = c.make();
        wxWindow* focus = FocusWhenShown(*dialog);
        EXPECT_EQ(focus, dialog->FindWindow(c.button)) << c.what << ": the focus is on " << Describe(focus);
        dialog.reset();
        PumpEvents();
    }
}

}  // namespace
}  // namespace qr::test
