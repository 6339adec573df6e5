// The kill command of the main window on a program with a window of its
// own, picked from the list: the program is asked to close its window (a
// WM_CLOSE message on Windows, the X close request on Linux), ends by
// itself, and the output pane says how it was killed. The helper is started
// as any other test process, not by the toolkit, so its end is the test's
// to watch.
#include <chrono>
#include <string>

#include <wx/listctrl.h>

#include "app/command_ids.h"
#include "app/system_description.h"
#include "engine/confirm_terminate_dlg.h"
#include "frame/output_wnd.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "view/quietreaper_view.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// The helper that shows a top-level window and closes when asked to.
#ifdef _WIN32
constexpr const char* kWindowHelper = "qr_helper_window";
#else
constexpr const char* kWindowHelper = "qr_helper_x11_window";
#endif

// The output pane's line that holds every one of the texts, or nothing.
std::string LineWith(CMainFrame& frame, const std::vector<std::string>& texts) {
    CHListBox* list = frame.GetOutputWnd()->GetOutputList();
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        const std::string line = list->GetString(i).utf8_string();
        bool all = true;
        for (const std::string& text : texts) all = all && line.find(text) != std::string::npos;
        if (all) return line;
    }
    return {};
}

TEST_F(FrameTest, KillFromTheListClosesAWindowByItsCloseMessage) {
    DescribeSystem(system_->roles().facts, state_, [](const std::string&) {});
    state_.confirmKills = true;
    int asked = 0;
    answers_.terminate = [&asked](CConfirmTerminateDlg&) {
        ++asked;
        return wxID_OK;
    };
    ChildProcess helper(HelperPath(kWindowHelper), {});
    ASSERT_TRUE(helper.started());
    ASSERT_TRUE(helper.WaitForLine("ready", 60s)) << helper.err;

    OpenFrame(true);
    CQuietreaperView* view = frame_->GetViewLink();
    ASSERT_NE(view, nullptr);
    frame_->RestoreWindowPlacement(false);
    ASSERT_TRUE(PumpUntil([&] { return !view->SoonRefresh().Pending(); }, 5s));
    view->Refresh(-1);
    wxListCtrl& list = *view->GetProcessList();
    const long row = RowOfProcess(list, helper.pid());
    ASSERT_GE(row, 0) << "pid " << helper.pid() << " is not listed";
    SelectOnly(list, {row});
    PumpFor(50ms);
    ASSERT_TRUE(State(cmd::ID_KILL_PROCESS).enabled);

    frame_->DispatchCommand(cmd::ID_KILL_PROCESS);
    const std::vector<std::string> closed{kWindowHelper, "(Id: " + std::to_string(helper.pid()) + ")",
                                          "Killed by Sending Message WM_CLOSE"};
    EXPECT_TRUE(PumpUntil([&] { return !LineWith(*frame_, closed).empty(); }, 30s))
        << "no line says the window was closed; last line: "
        << frame_->GetOutputWnd()->GetOutputList()->GetString(0).utf8_string();
    ASSERT_TRUE(PumpUntil([&] { return !view->Kill().Running(); }, 30s));
    EXPECT_EQ(asked, 0) << "a program that closes when asked is not terminated";

    const auto status = helper.WaitForExit(20s);
    EXPECT_TRUE(ExitedWith(status, 0)) << "it closed its window itself: " << Describe(status);
    // The list is refreshed after the kill: the helper's row is gone.
    EXPECT_EQ(RowOfProcess(list, helper.pid()), -1);

    frame_->Refresh();
    frame_->Update();
    PumpFor(100ms);
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("main_window_after_window_kill.png"));
    CloseFrame();
}

}  // namespace
}  // namespace qr::test
