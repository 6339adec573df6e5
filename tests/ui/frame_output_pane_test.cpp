// The output pane as a user watches it: it holds more lines than it shows,
// and the newest line stays at the top, in sight, through a kill, the
// refresh after it and scan passes. A resize repaints what it shows.
#include <chrono>
#include <functional>
#include <string>

#include <wx/listctrl.h>

#include "app/command_ids.h"
#include "app/system_description.h"
#include "frame/output_wnd.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "view/quietreaper_view.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

class OutputPaneTest : public FrameTest {
protected:
    CMainFrame& OpenShown() {
        DescribeSystem(system_->roles().facts, state_, [](const std::string&) {});
        OpenFrame(true);
        frame_->RestoreWindowPlacement(false);
        PumpUntil([this] { return !frame_->GetViewLink()->SoonRefresh().Pending(); }, 5s);
        return *frame_;
    }
    CHListBox& Pane() { return *frame_->GetOutputWnd()->GetOutputList(); }
    // Many more lines than the pane shows, as a long session leaves it.
    void FillPane(int lines) {
        for (int i = 0; i < lines; ++i) {
            frame_->AddOutputLine("earlier line " + std::to_string(i), false);
            if (i % 7 == 0) PumpEvents();
        }
        PumpEvents();
        ASSERT_GT(Pane().GetCount(), static_cast<unsigned>(3 * Pane().GetCountPerPage()));
    }
    // The toolkit scrolls at its next layouts, which a loaded machine may
    // hold up: the top row counts once it has stayed at the top through 20
    // passes of the event loop in a row (10 s at most).
    bool NewestStaysInSight() {
        const auto end = std::chrono::steady_clock::now() + 10s;
        int passes = 0;
        while (passes < 20 && std::chrono::steady_clock::now() < end) {
            passes = Pane().GetTopItem() == 0 ? passes + 1 : 0;
            PumpEvents();
            wxMilliSleep(10);
        }
        return passes == 20;
    }
    std::string TopLine() { return Pane().GetString(0).utf8_string(); }
};

TEST_F(OutputPaneTest, NewestLineStaysInSightThroughAKillItsRefreshAndScanPasses) {
    OpenShown();
    ASSERT_NO_FATAL_FAILURE(FillPane(80));
    ASSERT_TRUE(NewestStaysInSight()) << "top item " << Pane().GetTopItem();

    state_.confirmKills = false;
    HelperProcess sleeper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper.WaitReady());
    CQuietreaperView& view = *frame_->GetViewLink();
    view.Refresh(-1);
    wxListCtrl& list = *view.GetProcessList();
    const long row = RowOfProcess(list, sleeper.pid());
    ASSERT_GE(row, 0);
    SelectOnly(list, {row});
    PumpFor(50ms);
    const unsigned before = Pane().GetCount();
    frame_->DispatchCommand(cmd::ID_KILL_PROCESS);
    ASSERT_TRUE(PumpUntil([&] { return !view.Kill().Running() && Pane().GetCount() > before; }, 30s));
    PumpFor(300ms);  // the refresh after the kill and its lines
    EXPECT_TRUE(NewestStaysInSight()) << "after the kill, top item " << Pane().GetTopItem() << " of "
                                      << Pane().GetCount() << "; newest: " << TopLine();

    view.Refresh(-1);
    frame_->DispatchCommand(cmd::ID_REFRESH);
    EXPECT_TRUE(NewestStaysInSight()) << "after a refresh, top item " << Pane().GetTopItem();

    scan_.AddToScanList("qr-output-pane-nothing-runs-by-this-name");
    scan_.frequency = 1;
    const unsigned beforeScan = Pane().GetCount();
    frame_->DispatchCommand(cmd::ID_SCAN_LIST_START);
    // Two passes, a second apart, each with its lines.
    EXPECT_TRUE(PumpUntil([&] { return Pane().GetCount() >= beforeScan + 4; }, 10s));
    PumpFor(1200ms);
    EXPECT_TRUE(NewestStaysInSight()) << "while scanning, top item " << Pane().GetTopItem() << "; newest: "
                                      << TopLine();
    frame_->DispatchCommand(cmd::ID_SCAN_LIST_STOP);
    EXPECT_TRUE(NewestStaysInSight()) << "after the scan stopped, top item " << Pane().GetTopItem();
    frame_->Refresh();
    frame_->Update();
    PumpFor(100ms);
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("output_pane_newest_line_after_scan.png"));
}

}  // namespace
}  // namespace qr::test
