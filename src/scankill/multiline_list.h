#pragma once
// CMultilineList: a grid of text cells under a column header, in which a
// cell may hold several lines and every row is as tall as its tallest cell.
// It paints itself through a back buffer, scrolls by pixels with scroll bars
// of its own, lets the user pick one row with the mouse and tells its parent
// about every left-button press with an EVT_MULTILINE_LIST command event
// (notification code 1 in GetInt, the control's id, the control as object).
// With the keyboard focus, the arrow, page, Home and End keys move the
// selection and tell the parent the same way; Tab moves on and Enter presses
// the dialog's default button, as in any other list.
//
// Usage:
//
//     auto* list = new qr::CMultilineList(this, 1091, wxPoint(20, 116), wxSize(720, 312));
//     list->Resize(2, 1);
//     list->SetHeading(0, "Name");
//     list->SetWidth(1, 300);
//     list->SetCell(1, 0, "first line\nsecond line");
//     Bind(qr::EVT_MULTILINE_LIST, [=](wxCommandEvent&) { use(list->SelectedRow()); }, 1091);
//
// The sizes and positions are worked out by scankill/multiline_list_geometry.h.

#include <string>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/window.h>

#include "scankill/multiline_list_geometry.h"

class wxHeaderCtrlEvent;
class wxScrollBar;
class wxScrollEvent;

namespace qr {

class MultilineListHeader;

wxDECLARE_EVENT(EVT_MULTILINE_LIST, wxCommandEvent);

class CMultilineList : public wxWindow {
public:
    static constexpr int kHeaderId = 101;
    static constexpr int kVerticalBarId = 102;
    static constexpr int kHorizontalBarId = 103;
    // GetInt of the event sent after a left-button press.
    static constexpr int kClickNotification = 1;

    CMultilineList(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    void Resize(int columnCount, int rowCount);
    void SetHeading(int column, const std::string& text);
    void SetWidth(int column, int width);
    void SetCell(int column, int row, const std::string& text);
    // The cell's text, " " for a cell that was never set.
    std::string GetCell(int column, int row) const;
    // -1 for none.
    int SelectedRow() const { return geometry_.SelectedRow(); }
    // Selects a row (-1 for none) and repaints, without scrolling.
    void SelectRow(int row);

    // Width of a heading's text in the header's bold font.
    int HeadingTextWidth(const std::string& text) const;

    // For the tests: what the control shows and where.
    const MultilineListGeometry& Geometry() const { return geometry_; }
    // The data area with every row measured.
    ListRect DataArea();
    MultilineListHeader* Header() const { return header_; }
    wxScrollBar* VerticalBar() const { return verticalBar_; }
    wxScrollBar* HorizontalBar() const { return horizontalBar_; }

private:
    ListLayout CurrentLayout();
    ListPartSizes PartSizes() const;
    void MeasureRows();
    // Keeps the offsets in range and places header and bars for the
    // current contents and size.
    void UpdateParts();
    void UpdateBar(wxScrollBar* bar, bool shown, int position, int content, int page);
    void NotifyParent();
    void Repaint();

    void PaintRows(wxDC& dc, const ListRect& dataArea);
    void PaintFocusMark(wxDC& dc, const ListRect& dataArea);
    void PaintRow(wxDC& dc, const CellMeasurer& measurer, const VisibleListRow& row, const ListRect& dataArea,
                  bool firstDrawn);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // Enter: the default button of the dialog the list is in, if enabled.
    bool PressDefaultButton();
    void OnMouseWheel(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnHeaderResizing(wxHeaderCtrlEvent& event);
    void OnHeaderEndResize(wxHeaderCtrlEvent& event);

    MultilineListGeometry geometry_;
    wxFont cellFont_;
    wxFont headingFont_;
    wxBitmap backBuffer_;  // the client's size; remade when that changes
    MultilineListHeader* header_ = nullptr;
    wxScrollBar* verticalBar_ = nullptr;
    wxScrollBar* horizontalBar_ = nullptr;
};

}  // namespace qr
