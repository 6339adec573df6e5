// The main window while a kill of many processes runs and after it, drawn
// on the test X server and kept as images among the test artefacts: the
// ribbon's kill and refresh wait for the kill's end, and the output pane
// shows the lines known so far.
#include <chrono>

#include <wx/listctrl.h>
#include <wx/utils.h>

#include "app/app_state.h"
#include "app/system_description.h"
#include "process_crowd.h"
#include "app/command_ids.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "view/quietreaper_view.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

TEST_F(FrameTest, MainWindowDuringAndAfterAKill) {
    DescribeSystem(system_->roles().facts, state_, [](const std::string&) {});
    state_.confirmKills = false;
    ProcessCrowd crowd;
    ASSERT_TRUE(crowd.Start(HelperPath("qr_helper_sleeper"), 3) &&
                crowd.Start(HelperPath("qr_helper_stubborn"), 20));
    ASSERT_TRUE(crowd.WaitAllReady());

    OpenFrame(true);
    CQuietreaperView* view = frame_->GetViewLink();
    ASSERT_NE(view, nullptr);
    frame_->RestoreWindowPlacement(false);
    ASSERT_TRUE(PumpUntil([&] { return !view->SoonRefresh().Pending(); }, 5s));
    wxListCtrl& list = *view->GetProcessList();
    std::vector<long> rows;
    for (pid_t pid : crowd.pids()) {
        rows.push_back(RowOfProcess(list, pid));
        ASSERT_GE(rows.back(), 0) << "helper " << pid << " is not listed";
    }
    SelectOnly(list, rows);
    PumpFor(50ms);
    EXPECT_TRUE(State(cmd::ID_KILL_PROCESS).enabled);

    view->KillSelectedProcesses();
    // The sleepers' lines are in, the grace period still runs. The wait is
    // by the clock: on a slow machine a count of passes outlasts the grace.
    const auto seen = std::chrono::steady_clock::now() + 400ms;
    PumpUntil([&] { return !view->Kill().Running() || std::chrono::steady_clock::now() >= seen; }, 1s);
    ASSERT_TRUE(view->Kill().Running());
    EXPECT_FALSE(State(cmd::ID_KILL_PROCESS).enabled);
    EXPECT_FALSE(State(cmd::ID_REFRESH).enabled);
    EXPECT_TRUE(State(cmd::ID_VIEW_EVENT_LOG).enabled);
    frame_->Refresh();
    frame_->Update();
    PumpFor(50ms);
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("main_window_during_kill.png"));

    ASSERT_TRUE(PumpUntil([&] { return !view->Kill().Running(); }, 10s));
    EXPECT_TRUE(State(cmd::ID_REFRESH).enabled);
    EXPECT_TRUE(crowd.WaitAllEnded());
    PumpFor(100ms);
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("main_window_after_kill.png"));
    CloseFrame();
}

}  // namespace
}  // namespace qr::test
