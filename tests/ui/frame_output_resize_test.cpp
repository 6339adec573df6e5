// The output pane after its size changes: what it shows on the screen is
// what it draws anew, with no lines left from before the resize.
#include <algorithm>
#include <chrono>
#include <string>

#include <wx/settings.h>

#include "app/system_description.h"
#include "frame/output_wnd.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

TEST_F(FrameTest, OutputPaneShowsNoStaleLinesAfterAResize) {
    OpenFrame(true);
    frame_->RestoreWindowPlacement(false);
    PumpFor(300ms);
    for (int i = 0; i < 60; ++i) frame_->AddOutputLine("line " + std::to_string(i) + " of the session", false);
    PumpFor(300ms);
    CHListBox& pane = *frame_->GetOutputWnd()->GetOutputList();
    const int fullHeight = pane.GetSize().y;
    // Scrolled to the oldest lines, as a user reading back leaves it: a
    // taller pane then shows earlier lines above, and every row moves.
    pane.SetFirstItem(static_cast<int>(pane.GetCount()) - 1);
    PumpFor(500ms);
    // Shorter (the pane gives up its height first) and back: the rows that
    // come back into sight, and the ones that move, are drawn again.
    struct Step {
        wxSize frame;
        const char* picture;
    };
    const Step steps[] = {{{1, 1}, "output_pane_resized_small.png"}, {{1100, 860}, "output_pane_resized_back.png"}};
    for (const Step& step : steps) {
        frame_->SetSize(wxRect(wxPoint(40, 40), step.frame));
        PumpFor(600ms);
        // The lines, without the scroll bar along the right edge: it fades
        // in and out by itself.
        const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &pane), 16);
        const wxRect area(pane.GetScreenPosition(), pane.GetClientSize() - wxSize(bar, 0));
        ASSERT_GT(area.height, 10);
        const wxImage shown = CaptureScreenArea(area);
        ASSERT_NO_FATAL_FAILURE(CaptureScreen(step.picture));
        pane.Refresh();
        pane.Update();
        PumpFor(200ms);
        const wxImage redrawn = CaptureScreenArea(area);
        ASSERT_TRUE(shown.IsOk() && redrawn.IsOk());
        EXPECT_EQ(CountDifferentPixels(shown, redrawn), 0) << step.picture << " pane " << area.width << "x" << area.height;
    }
    EXPECT_EQ(pane.GetSize().y, fullHeight);
}

}  // namespace
}  // namespace qr::test
