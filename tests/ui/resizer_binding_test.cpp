// The window resizer attached to a real dialog: its controls follow size
// changes, the splitter moves them, the mouse drags the bar, and the
// resizer lets go of a destroyed window.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "event_pump.h"
#include "widgets/wnd_resizer.h"

// Readable rectangles in failure messages.
inline void PrintTo(const wxRect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace qr {
namespace {

using namespace std::chrono_literals;
using test::PumpUntil;

constexpr int kListId = 1000;
constexpr int kTabsId = 1060;
constexpr int kStatusId = 1013;

// A resizable dialog of 400 by 300 client pixels: a list and a tab area side
// by side with a 10-pixel gap inside a group box, a status line below, an OK
// button in the corner.
class ResizerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = new wxDialog(nullptr, wxID_ANY, "resizer", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        dialog->SetClientSize(400, 300);
        // A group box around the split, as the main form has: the pointer
        // passes through it to the bar.
        new wxStaticBox(dialog, wxID_ANY, "", wxPoint(0, 0), wxSize(400, 255));
        list = new wxListBox(dialog, kListId, wxPoint(0, 0), wxSize(190, 250));
        tabs = new wxPanel(dialog, kTabsId, wxPoint(200, 0), wxSize(200, 250));
        status = new wxPanel(dialog, kStatusId, wxPoint(10, 260), wxSize(200, 25));
        ok = new wxButton(dialog, wxID_OK, "OK", wxPoint(310, 260), wxSize(80, 30));
        resizer = std::make_unique<CWndResizer>();
        ASSERT_TRUE(resizer->AttachWindow(dialog, wxSize(400, 300)));
        ASSERT_TRUE(resizer->SetAnchor(ok, 12));
        ASSERT_TRUE(resizer->AnchorControl(kStatusId, 5));
        ASSERT_NE(resizer->CreateSplitContainer("ProcessSplitter", list, tabs, 15), nullptr);
        ASSERT_TRUE(resizer->SetShowSplitterGrip("ProcessSplitter", true));
        ASSERT_TRUE(resizer->SetMinimumSize("_root", wxSize(300, 200)));
        ASSERT_TRUE(resizer->ResizeTo(400, 300));
    }

    void TearDown() override {
        if (dialog != nullptr) dialog->Destroy();
        resizer.reset();
        wxYield();
    }

    // Shows the dialog at the given client size and waits for it to get there.
    void ShowAtClientSize(int width, int height) {
        dialog->Show();
        dialog->SetClientSize(width, height);
        ASSERT_TRUE(PumpUntil([&] { return dialog->GetClientSize() == wxSize(width, height); }, 2s))
            << "client " << dialog->GetClientSize().x << "x" << dialog->GetClientSize().y;
        // The size event follows the new size; wait until the layout ran.
        PumpUntil([&] { return ok->GetPosition() == wxPoint(width - 90, height - 40); }, 2s);
    }

    void SendMouse(wxEventType type, int x, int y, bool leftDown) {
        wxMouseEvent event(type);
        event.SetEventObject(dialog);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(leftDown);
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    wxDialog* dialog = nullptr;
    wxListBox* list = nullptr;
    wxPanel* tabs = nullptr;
    wxPanel* status = nullptr;
    wxButton* ok = nullptr;
    std::unique_ptr<CWndResizer> resizer;
};

TEST_F(ResizerDialogTest, ControlsFollowTheDialogsSize) {
    ShowAtClientSize(600, 400);
    // The split keeps 190/400 of its width: 285 of 600.
    EXPECT_EQ(list->GetRect(), wxRect(0, 0, 285, 350));
    EXPECT_EQ(tabs->GetRect(), wxRect(295, 0, 305, 350));
    EXPECT_EQ(status->GetRect(), wxRect(10, 260, 400, 25));  // 5: stretched sideways only
    EXPECT_EQ(ok->GetRect(), wxRect(510, 360, 80, 30));
    // And back to the design size.
    ShowAtClientSize(400, 300);
    EXPECT_EQ(list->GetRect(), wxRect(0, 0, 190, 250));
    EXPECT_EQ(tabs->GetRect(), wxRect(200, 0, 200, 250));
    EXPECT_EQ(ok->GetRect(), wxRect(310, 260, 80, 30));
}

TEST_F(ResizerDialogTest, RootMinimumBecomesTheDialogsMinimumClientSize) {
    EXPECT_EQ(dialog->GetMinClientSize(), wxSize(300, 200));
    EXPECT_FALSE(resizer->SetMinimumSize("_root", wxSize(200000, 10)));  // above the maximum
    EXPECT_EQ(dialog->GetMinClientSize(), wxSize(300, 200));
    // A layout asked below the minimum is laid out at the minimum.
    ASSERT_TRUE(resizer->ResizeTo(50, 50));
    EXPECT_EQ(ok->GetPosition(), wxPoint(210, 160));
}

TEST_F(ResizerDialogTest, MoveSplitterMovesBothControlsAndStopsAtTheMinimum) {
    ShowAtClientSize(400, 300);
    ASSERT_TRUE(resizer->MoveSplitter("ProcessSplitter", 100));
    EXPECT_EQ(list->GetRect(), wxRect(0, 0, 100, 250));
    EXPECT_EQ(tabs->GetRect(), wxRect(110, 0, 290, 250));
    ASSERT_TRUE(resizer->MoveSplitter("ProcessSplitter", 395));
    EXPECT_EQ(tabs->GetRect(), wxRect(390, 0, 10, 250));
    EXPECT_EQ(list->GetRect(), wxRect(0, 0, 380, 250));
    EXPECT_FALSE(resizer->MoveSplitter("1013", 10));  // not a split container
}

TEST_F(ResizerDialogTest, MouseDragsTheBar) {
    ShowAtClientSize(400, 300);
    SendMouse(wxEVT_MOTION, 195, 100, false);  // onto the bar
    SendMouse(wxEVT_LEFT_DOWN, 195, 100, true);
    SendMouse(wxEVT_MOTION, 155, 120, true);
    EXPECT_EQ(list->GetRect(), wxRect(0, 0, 150, 250));
    EXPECT_EQ(tabs->GetRect(), wxRect(160, 0, 240, 250));
    SendMouse(wxEVT_LEFT_UP, 155, 120, false);
    SendMouse(wxEVT_MOTION, 50, 270, false);  // off the bar: tracking ends
    EXPECT_FALSE(dialog->HasCapture());
    // A press away from the bar moves nothing.
    SendMouse(wxEVT_LEFT_DOWN, 300, 280, true);
    SendMouse(wxEVT_MOTION, 320, 280, true);
    EXPECT_EQ(list->GetRect(), wxRect(0, 0, 150, 250));
}

TEST(ResizerLoneControl, KeepsItsAnchoredPlaceInsteadOfFillingTheDialog) {
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "lone", wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog->SetClientSize(300, 200);
    auto* ok = new wxButton(dialog, wxID_OK, "OK", wxPoint(210, 160), wxSize(80, 30));
    {
        CWndResizer resizer;
        ASSERT_TRUE(resizer.AttachWindow(dialog, wxSize(300, 200)));
        ASSERT_TRUE(resizer.SetAnchor(ok, 12));
        ASSERT_TRUE(resizer.RefreshLayout());
        dialog->Show();
        dialog->SetClientSize(400, 260);
        ASSERT_TRUE(PumpUntil([&] { return dialog->GetClientSize() == wxSize(400, 260); }, 2s));
        PumpUntil([&] { return ok->GetPosition() == wxPoint(310, 220); }, 2s);
        EXPECT_EQ(ok->GetRect(), wxRect(310, 220, 80, 30));
    }
    dialog->Destroy();
    wxYield();
}

TEST(ResizerNestedControl, IsPlacedInItsOwnParentsCoordinates) {
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "nested", wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog->SetClientSize(400, 300);
    auto* group = new wxPanel(dialog, 1001, wxPoint(20, 20), wxSize(360, 260));
    auto* apply = new wxButton(group, 1012, "Apply", wxPoint(250, 200), wxSize(80, 30));
    new wxButton(dialog, wxID_OK, "OK", wxPoint(10, 260), wxSize(80, 30));
    {
        CWndResizer resizer;
        ASSERT_TRUE(resizer.AttachWindow(dialog, wxSize(400, 300)));
        ASSERT_TRUE(resizer.SetAnchor(group, 15));
        CWndResizer::CPanel* panel = resizer.PanelForControl(apply);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(CWndResizer::ToWxRect(panel->rect), wxRect(270, 220, 80, 30));
        ASSERT_TRUE(resizer.SetAnchor(apply, 12));
        ASSERT_TRUE(resizer.ResizeTo(600, 400));
        EXPECT_EQ(group->GetRect(), wxRect(20, 20, 560, 360));
        EXPECT_EQ(apply->GetRect(), wxRect(450, 300, 80, 30));  // 50 from the dialog's corner
    }
    dialog->Destroy();
    wxYield();
}

TEST(ResizerScrolledForm, LaysOutShiftedByTheScrollPosition) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "form");
    auto* form = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    form->SetScrollbars(1, 1, 600, 500);
    auto* label = new wxPanel(form, 1011, wxPoint(10, 100), wxSize(50, 20));
    {
        CWndResizer resizer;
        ASSERT_TRUE(resizer.AttachWindow(form, wxSize(600, 500)));
        ASSERT_TRUE(resizer.AnchorControl(1011, 3));
        form->Scroll(0, 40);
        ASSERT_TRUE(resizer.ResizeTo(600, 500));
        EXPECT_EQ(resizer.Root().rect.top, -40);
        EXPECT_EQ(label->GetPosition(), wxPoint(10, 60));
    }
    frame->Destroy();
    wxYield();
}

TEST_F(ResizerDialogTest, ControlsInsideAPlainPanelFollowThePanel) {
    // A panel over the lower strip that keeps to the bottom and stretches
    // sideways; the OK button keeps to that panel's right edge.
    CWndResizer::CPanel* strip = resizer->CreatePanel("strip", wxRect(0, 255, 400, 45));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(resizer->CreatePanel("strip", wxRect(0, 0, 10, 10)), nullptr);  // name taken
    ASSERT_TRUE(resizer->SetAnchor("strip", 13));
    ASSERT_TRUE(resizer->InsertIntoPanel("strip", ok));
    EXPECT_EQ(resizer->PanelForControl(ok)->Parent(), strip);
    ASSERT_TRUE(resizer->SetAnchor(ok, 4));  // 6: right and top of the strip
    EXPECT_FALSE(resizer->InsertIntoPanel("strip", list));  // a split side stays put
    EXPECT_FALSE(resizer->InsertIntoPanel("nowhere", status));

    ASSERT_TRUE(resizer->ResizeTo(500, 350));
    EXPECT_EQ(ok->GetRect(), wxRect(410, 310, 80, 30));
}

TEST_F(ResizerDialogTest, RefusesASecondWindowAndUnknownControls) {
    wxPanel other(dialog, wxID_ANY);
    EXPECT_FALSE(resizer->AttachWindow(&other));
    EXPECT_EQ(resizer->PanelForControl(4242), nullptr);
    EXPECT_FALSE(resizer->AnchorControl(4242, 15));
    EXPECT_FALSE(resizer->AnchorControl(kListId, 15));  // a split side takes no anchor
    // A window outside the dialog is not one of its controls.
    wxDialog stranger(nullptr, wxID_ANY, "other");
    wxButton outside(&stranger, wxID_ANY, "x");
    EXPECT_EQ(resizer->PanelForControl(&outside), nullptr);
}

TEST_F(ResizerDialogTest, DestroyedDialogIsLetGo) {
    dialog->Destroy();
    dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return resizer->AttachedWindow() == nullptr; }, 2s));
    EXPECT_EQ(resizer->FindPanelByName("ProcessSplitter"), nullptr);
    EXPECT_FALSE(resizer->RefreshLayout());
}

}  // namespace
}  // namespace qr
