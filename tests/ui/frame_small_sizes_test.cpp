// The main window at the sizes people give it, down to its minimum: every
// part keeps its own place, the output pane gives up height before the
// process list does, and the list keeps a few rows in sight.
#include <algorithm>
#include <chrono>
#include <string>

#include <wx/listctrl.h>

#include "app/system_description.h"
#include "frame/output_wnd.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "view/quietreaper_view.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

std::string Describe(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST_F(FrameTest, AtEverySizeDownToTheMinimumTheListKeepsRowsAndNothingOverlaps) {
    DescribeSystem(system_->roles().facts, state_, [](const std::string&) {});
    OpenFrame(true);
    frame_->RestoreWindowPlacement(false);
    ASSERT_TRUE(PumpUntil([this] { return !frame_->GetViewLink()->SoonRefresh().Pending(); }, 5s));
    for (int i = 0; i < 40; ++i) frame_->AddOutputLine("line " + std::to_string(i), false);
    wxWindow* view = frame_->GetViewLink();
    wxWindow* pane = frame_->GetOutputWnd();
    wxListCtrl* list = frame_->GetViewLink()->GetProcessList();
    const int paneHeight = pane->GetSize().y;
    int paneAt800 = paneHeight;
    int paneAtMinimum = paneHeight;

    struct Case {
        wxSize size;  // asked for; (1, 1) stops at the minimum
        const char* picture;
    };
    const Case cases[] = {{{1, 1}, "small_size_minimum.png"},
                          {{640, 480}, "small_size_640x480.png"},
                          {{800, 600}, "small_size_800x600.png"},
                          {{1100, 860}, "small_size_1100x860.png"}};
    for (const Case& c : cases) {
        // No smaller than the minimum, which a user's drag stops at (and
        // which not every window system applies to a program's own resize).
        const wxSize minimum = frame_->GetMinSize();
        frame_->SetSize(wxRect(wxPoint(10, 10), wxSize(std::max(c.size.x, minimum.x), std::max(c.size.y, minimum.y))));
        // The window system allocates the new size asynchronously.
        PumpFor(400ms);
        frame_->Refresh();
        frame_->Update();
        PumpFor(100ms);
        const wxRect host(wxPoint(0, 0), view->GetParent()->GetClientSize());
        const wxRect viewRect = view->GetRect();
        const wxRect paneRect = pane->GetRect();
        const std::string where = Describe(frame_->GetRect()) + " view " + Describe(viewRect) + " pane " +
                                  Describe(paneRect) + " in " + Describe(host);
        // Each in the docking area, the view above the pane, side by side in none.
        EXPECT_TRUE(host.Contains(viewRect)) << where;
        EXPECT_TRUE(host.Contains(paneRect)) << where;
        EXPECT_LE(viewRect.GetBottom(), paneRect.GetTop()) << where;
        // The list inside the view, with rows in sight; the pane with a line.
        EXPECT_TRUE(wxRect(wxPoint(0, 0), view->GetClientSize()).Contains(list->GetRect())) << where;
        EXPECT_GE(list->GetCountPerPage(), 3) << where;
        EXPECT_GE(frame_->GetOutputWnd()->GetOutputList()->GetCountPerPage(), 1) << where;
        if (c.size == wxSize(800, 600)) paneAt800 = paneRect.height;
        if (c.size == wxSize(1, 1)) paneAtMinimum = paneRect.height;
        ASSERT_NO_FATAL_FAILURE(CaptureScreen(c.picture));
    }
    // Grown again, the pane has the height it had before; at 800 x 600 it
    // gave some of it to the list, unless it had only its minimum (a
    // large scaling).
    EXPECT_EQ(pane->GetSize().y, paneHeight);
    if (paneHeight > paneAtMinimum) EXPECT_LT(paneAt800, paneHeight);
    else EXPECT_EQ(paneAt800, paneAtMinimum);
}

}  // namespace
}  // namespace qr::test
