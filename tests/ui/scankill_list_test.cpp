// The multi-line list as a window: its scroll bars follow the contents, a
// divider drag re-measures the rows when it ends, the wheel and presses
// scroll by rows, and the header mirrors the columns.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/scrolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "event_pump.h"
#include "scankill/multiline_list.h"
#include "scankill/multiline_list_header.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using test::PumpEvents;
using test::PumpFor;

class ListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = new wxDialog(nullptr, wxID_ANY, "list", wxDefaultPosition, wxDefaultSize);
        dialog_->SetClientSize(400, 260);
        list_ = new CMultilineList(dialog_, 1091, wxPoint(10, 10), wxSize(300, 200));
        dialog_->Show();
        PumpEvents();
    }
    void TearDown() override {
        dialog_->Destroy();
        PumpEvents();
    }
    // `rows` rows of `columns` one-line cells.
    void Fill(int columns, int rows) {
        list_->Resize(columns, rows);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                list_->SetCell(column, row, "r" + std::to_string(row) + "c" + std::to_string(column));
    }
    void Wheel(int rotation) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(list_);
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        list_->HandleWindowEvent(wheel);
    }
    void Press(int x, int y) {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(list_);
        press.SetPosition(wxPoint(x, y));
        list_->HandleWindowEvent(press);
        PumpEvents();
    }
    void DragDivider(wxEventType type, int column, int width) {
        wxHeaderCtrlEvent drag(type, CMultilineList::kHeaderId);
        drag.SetEventObject(list_->Header());
        drag.SetColumn(column);
        drag.SetWidth(width);
        list_->Header()->HandleWindowEvent(drag);
    }
    void Scroll(wxScrollBar* bar, wxEventType type, int position = 0) {
        wxScrollEvent scroll(type, bar->GetId(), position, bar == list_->VerticalBar() ? wxVERTICAL : wxHORIZONTAL);
        scroll.SetEventObject(bar);
        bar->HandleWindowEvent(scroll);
    }
    int RowHeight(int row) { return list_->Geometry().RowHeight(row); }

    wxDialog* dialog_ = nullptr;
    CMultilineList* list_ = nullptr;
};

TEST_F(ListWindowTest, TheVerticalBarAppearsOnceTheRowsNoLongerFitWithAPageOfTheDataArea) {
    int rows = 1;
    Fill(2, rows);
    EXPECT_FALSE(list_->VerticalBar()->IsShown());
    EXPECT_FALSE(list_->HorizontalBar()->IsShown());
    // Add rows until they are taller than the data area (at most 100).
    while (rows < 100 && list_->Geometry().ContentHeight() <= list_->DataArea().Height()) {
        EXPECT_FALSE(list_->VerticalBar()->IsShown()) << rows << " rows";
        Fill(2, ++rows);
    }
    ASSERT_GT(list_->Geometry().ContentHeight(), list_->DataArea().Height());
    wxScrollBar* bar = list_->VerticalBar();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(bar->IsEnabled());
    EXPECT_EQ(bar->GetPageSize(), list_->DataArea().Height());
    EXPECT_EQ(bar->GetRange(), list_->Geometry().ContentHeight());
    EXPECT_EQ(list_->DataArea().right, bar->GetPosition().x);  // the rows end where the bar starts
    // Fewer rows again: the bar goes.
    Fill(2, 2);
    EXPECT_FALSE(list_->VerticalBar()->IsShown());

    // Columns wider than the list bring the horizontal bar.
    list_->SetWidth(1, 400);
    EXPECT_TRUE(list_->HorizontalBar()->IsShown());
    EXPECT_EQ(list_->HorizontalBar()->GetRange(), 500);
}

TEST_F(ListWindowTest, ADividerDragMakesWrappedRowsTallerWhenItEnds) {
    list_->Resize(2, 1);
    list_->SetWidth(0, 250);
    list_->SetCell(0, 0, "alpha beta gamma delta epsilon");
    list_->DataArea();
    const int oneLine = RowHeight(0);
    ASSERT_GT(oneLine, 5);

    DragDivider(wxEVT_HEADER_RESIZING, 0, 60);
    EXPECT_EQ(list_->Geometry().Column(0).width, 60);
    EXPECT_EQ(list_->Header()->GetColumn(0).GetWidth(), 60);
    list_->DataArea();
    EXPECT_EQ(RowHeight(0), oneLine);  // still dragging

    DragDivider(wxEVT_HEADER_END_RESIZE, 0, 60);
    list_->DataArea();
    EXPECT_GT(RowHeight(0), 2 * (oneLine - 5) + 5);  // now on several lines
    EXPECT_EQ(list_->Geometry().Column(1).width, 100);
}

// The same with the pointer, through the X server: the header's own drag
// handling reaches the list.
TEST_F(ListWindowTest, DraggingADividerWithThePointerNarrowsTheColumn) {
    list_->Resize(2, 1);
    list_->SetWidth(0, 250);
    list_->SetCell(0, 0, "alpha beta gamma delta epsilon");
    const int oneLine = list_->Geometry().RowHeight(0);
    dialog_->Raise();
    PumpEvents();
    const wxPoint divider = list_->Header()->ClientToScreen(wxPoint(249, list_->Header()->GetSize().y / 2));
    wxUIActionSimulator pointer;
    const auto settle = [] { PumpFor(100ms); };
    pointer.MouseMove(divider);
    settle();
    pointer.MouseDown();
    settle();
    for (int x = divider.x; x >= divider.x - 190; x -= 19) {
        pointer.MouseMove(x, divider.y);
        settle();
    }
    pointer.MouseUp();
    settle();
    EXPECT_NEAR(list_->Geometry().Column(0).width, 60, 3);
    list_->DataArea();
    EXPECT_GT(list_->Geometry().RowHeight(0), 2 * (oneLine - 5) + 5);
}

TEST_F(ListWindowTest, TheHeaderHasOneItemPerColumnWithItsHeadingAndWidth) {
    MultilineListHeader* header = list_->Header();
    list_->Resize(3, 0);
    list_->SetHeading(0, "Name");
    list_->SetWidth(2, 150);
    ASSERT_EQ(header->GetColumnCount(), 3u);
    EXPECT_EQ(header->GetColumn(0).GetTitle(), "Name");
    EXPECT_EQ(header->GetColumn(1).GetTitle(), " ");
    EXPECT_EQ(header->GetColumn(1).GetWidth(), 100);
    EXPECT_EQ(header->GetColumn(2).GetWidth(), 150);
    list_->Resize(1, 0);
    EXPECT_EQ(header->GetColumnCount(), 1u);
    EXPECT_EQ(header->GetRect().GetBottom() + 1, list_->DataArea().top);
}

TEST_F(ListWindowTest, TheWheelMovesOneRowWhateverItsDeltaAndPressesBringRowsIntoView) {
    Fill(2, 40);
    const int row = RowHeight(0);
    Wheel(-360);  // three notches towards the user, in one message
    EXPECT_EQ(list_->Geometry().VerticalOffset(), row);
    EXPECT_EQ(list_->VerticalBar()->GetThumbPosition(), row);
    Wheel(-120);
    Wheel(120);
    EXPECT_EQ(list_->Geometry().VerticalOffset(), row);

    // The last row that shows only in part: pressing it scrolls its bottom
    // to the bottom of the data area.
    const ListRect area = list_->DataArea();
    const int offset = list_->Geometry().VerticalOffset();
    int partial = -1;
    for (int r = 0; r < 40 && partial < 0; ++r) {
        const int bottom = list_->Geometry().RowTop(r) + RowHeight(r) - offset;
        if (bottom > area.Height()) partial = r;
    }
    ASSERT_GE(partial, 0);
    Press(20, area.top + list_->Geometry().RowTop(partial) - offset);
    EXPECT_EQ(list_->SelectedRow(), partial);
    EXPECT_EQ(list_->Geometry().VerticalOffset(),
              list_->Geometry().RowTop(partial) + RowHeight(partial) - area.Height());
    EXPECT_EQ(list_->VerticalBar()->GetThumbPosition(), list_->Geometry().VerticalOffset());
}

TEST_F(ListWindowTest, TheBarsScrollByRowsPagesAndThumbInPixels) {
    Fill(5, 40);  // 500 pixels of columns in a list 300 wide
    wxScrollBar* vertical = list_->VerticalBar();
    wxScrollBar* horizontal = list_->HorizontalBar();
    ASSERT_TRUE(vertical->IsShown());
    ASSERT_TRUE(horizontal->IsShown());
    const int page = list_->DataArea().Height();
    const auto offset = [&] { return list_->Geometry().VerticalOffset(); };

    Scroll(vertical, wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(offset(), RowHeight(0));
    Scroll(vertical, wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(offset(), RowHeight(0) + page);
    Scroll(vertical, wxEVT_SCROLL_THUMBTRACK, 7);
    EXPECT_EQ(offset(), 7);
    Scroll(vertical, wxEVT_SCROLL_BOTTOM);
    EXPECT_EQ(offset(), list_->Geometry().ContentHeight() - page);
    EXPECT_EQ(vertical->GetThumbPosition(), offset());
    Scroll(vertical, wxEVT_SCROLL_TOP);
    EXPECT_EQ(offset(), 0);

    Scroll(horizontal, wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(list_->Geometry().HorizontalOffset(), 25);
    EXPECT_EQ(list_->Header()->GetPosition().x, -25);  // the headings move with the columns
    Scroll(horizontal, wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(list_->Geometry().HorizontalOffset(), 500 - list_->DataArea().Width());
    EXPECT_EQ(offset(), 0);
}

}  // namespace
}  // namespace qr
