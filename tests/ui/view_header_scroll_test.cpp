// The process list's header over its rows after the user scrolls sideways
// with a tilting wheel or a touchpad (X buttons 6 and 7), sent through the
// test's X server as the device sends them.
#include <algorithm>
#include <chrono>

#include <wx/image.h>
#include <wx/settings.h>

#include "screen_capture.h"
#include "sideways_wheel.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// The header is the list's child along its top edge.
wxWindow* HeaderOf(wxWindow& list) {
    for (wxWindow* child : list.GetChildren())
        if (child->GetPosition().y == 0 && child->GetSize().y < list.GetSize().y / 2) return child;
    return nullptr;
}

TEST_F(ViewTest, HeaderStaysOverItsColumnsAfterSidewaysScrolling) {
    // A window narrower than the list's columns.
    frame_->SetSize(wxRect(20, 20, 640, 600));
    PumpFor(300ms);
    wxListCtrl& list = List();
    ASSERT_GT(list.GetItemCount(), 0);
    wxWindow* header = HeaderOf(list);
    ASSERT_NE(header, nullptr);
    int columnsWidth = 0;
    for (int c = 0; c < list.GetColumnCount(); ++c) columnsWidth += list.GetColumnWidth(c);
    ASSERT_GT(columnsWidth, list.GetClientSize().x + 100);

    // The pointer over the rows, as a user's hand is.
    const wxPoint rows = list.ClientToScreen(wxPoint(list.GetClientSize().x / 2, list.GetClientSize().y / 2));

    wxRect before;
    ASSERT_TRUE(list.GetSubItemRect(0, 2, before));
    struct Step {
        bool right;
        int clicks;
    };
    for (const Step step : {Step{true, 6}, Step{false, 2}, Step{true, 10}}) {
        ASSERT_EQ(SendSidewaysWheel(rows.x, rows.y, step.right, step.clicks), "");
        PumpFor(400ms);
        // The rows moved...
        wxRect cell;
        ASSERT_TRUE(list.GetSubItemRect(0, 2, cell));
        EXPECT_NE(cell.x, before.x) << (step.right ? "right" : "left");
        before = cell;
        // ...and the header as it stands on the screen is the header drawn
        // anew for where the rows are now.
        // Without the end where the list's vertical scroll bar lies: it
        // fades in and out by itself.
        const int scrollBar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &list), 16);
        const wxRect area(header->GetScreenPosition(), header->GetSize() - wxSize(scrollBar, 0));
        const wxImage shown = CaptureScreenArea(area);
        header->Refresh();
        header->Update();
        PumpFor(100ms);
        const wxImage redrawn = CaptureScreenArea(area);
        ASSERT_TRUE(shown.IsOk() && redrawn.IsOk());
        if (!step.right) ASSERT_NO_FATAL_FAILURE(CaptureScreen("header_after_sideways_scroll.png"));
        EXPECT_EQ(CountDifferentPixels(shown, redrawn), 0) << (step.right ? "right" : "left") << " x " << cell.x;
    }
}

}  // namespace
}  // namespace qr::test
