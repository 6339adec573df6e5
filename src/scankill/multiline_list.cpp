#include "scankill/multiline_list.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "ui/wx_text.h"
#include "scankill/multiline_list_header.h"

namespace qr {

wxDEFINE_EVENT(EVT_MULTILINE_LIST, wxCommandEvent);

namespace {

wxRect ToWxRect(const ListRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

wxColour SystemColour(wxSystemColour which) { return wxSystemSettings::GetColour(which); }

// Text sizes in a font, as the window would draw them.
class WindowCellMeasurer : public CellMeasurer {
public:
    WindowCellMeasurer(const wxWindow& window, const wxFont& font) : window_(window), font_(font) {
        window_.GetTextExtent("Ag", nullptr, &lineHeight_, nullptr, nullptr, &font_);
    }
    int TextWidth(std::string_view text) const override {
        int width = 0;
        window_.GetTextExtent(ToWx(std::string(text)), &width, nullptr, nullptr, nullptr, &font_);
        return width;
    }
    int LineHeight() const override { return lineHeight_; }

private:
    const wxWindow& window_;
    const wxFont& font_;
    int lineHeight_ = 0;
};

}  // namespace

CMultilineList::CMultilineList(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);  // every pixel comes from the back buffer
    SetBackgroundColour(SystemColour(wxSYS_COLOUR_BTNFACE));
    cellFont_ = parent->GetFont();
    headingFont_ = cellFont_.Bold();
    SetFont(cellFont_);

    header_ = new MultilineListHeader(this, kHeaderId);
    header_->SetFont(headingFont_);
    verticalBar_ = new wxScrollBar(this, kVerticalBarId, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    horizontalBar_ = new wxScrollBar(this, kHorizontalBarId, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    verticalBar_->Hide();
    horizontalBar_->Hide();

    Bind(wxEVT_PAINT, &CMultilineList::OnPaint, this);
    Bind(wxEVT_SIZE, &CMultilineList::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CMultilineList::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CMultilineList::OnKeyDown, this);
    // The focus mark comes and goes with the focus.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { Refresh(false); event.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { Refresh(false); event.Skip(); });
    Bind(wxEVT_MOUSEWHEEL, &CMultilineList::OnMouseWheel, this);
    for (const auto type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                            wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                            wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
        verticalBar_->Bind(type, &CMultilineList::OnScroll, this);
        horizontalBar_->Bind(type, &CMultilineList::OnScroll, this);
    }
    header_->Bind(wxEVT_HEADER_RESIZING, &CMultilineList::OnHeaderResizing, this);
    header_->Bind(wxEVT_HEADER_END_RESIZE, &CMultilineList::OnHeaderEndResize, this);

    UpdateParts();
}

void CMultilineList::Resize(int columnCount, int rowCount) {
    if (geometry_.Resize(columnCount, rowCount)) Repaint();
}

void CMultilineList::SetHeading(int column, const std::string& text) {
    if (geometry_.SetHeading(column, text)) Repaint();
}

void CMultilineList::SetWidth(int column, int width) {
    if (geometry_.SetWidth(column, width)) Repaint();
}

void CMultilineList::SetCell(int column, int row, const std::string& text) {
    if (geometry_.SetCell(column, row, text)) Repaint();
}

std::string CMultilineList::GetCell(int column, int row) const { return geometry_.GetCell(column, row); }

void CMultilineList::SelectRow(int row) {
    geometry_.SelectRow(row);
    Refresh(false);
}

int CMultilineList::HeadingTextWidth(const std::string& text) const {
    int width = 0;
    GetTextExtent(ToWx(text), &width, nullptr, nullptr, nullptr, &headingFont_);
    return width;
}

ListRect CMultilineList::DataArea() { return CurrentLayout().dataArea; }

ListPartSizes CMultilineList::PartSizes() const {
    int headingHeight = 0;
    GetTextExtent("Ag", nullptr, &headingHeight, nullptr, nullptr, &headingFont_);
    return {headingHeight + 6, verticalBar_->GetBestSize().x, horizontalBar_->GetBestSize().y};
}

void CMultilineList::MeasureRows() { geometry_.MeasureRows(WindowCellMeasurer(*this, cellFont_)); }

ListLayout CMultilineList::CurrentLayout() {
    MeasureRows();
    const wxSize client = GetClientSize();
    return geometry_.LayOut({0, 0, client.x, client.y}, PartSizes());
}

void CMultilineList::UpdateParts() {
    ListLayout layout = CurrentLayout();
    geometry_.KeepOffsetsInRange(layout.dataArea);
    layout = CurrentLayout();  // the header follows the horizontal offset

    header_->Mirror(geometry_);
    header_->SetSize(ToWxRect(layout.header));
    verticalBar_->SetSize(ToWxRect(layout.verticalBar));
    horizontalBar_->SetSize(ToWxRect(layout.horizontalBar));
    UpdateBar(verticalBar_, layout.verticalBarShown, geometry_.VerticalOffset(), geometry_.ContentHeight(),
              layout.dataArea.Height());
    UpdateBar(horizontalBar_, layout.horizontalBarShown, geometry_.HorizontalOffset(), geometry_.ContentWidth(),
              layout.dataArea.Width());
}

void CMultilineList::UpdateBar(wxScrollBar* bar, bool shown, int position, int content, int page) {
    if (shown) {
        if (bar->GetThumbPosition() != position || bar->GetRange() != content || bar->GetPageSize() != page)
            bar->SetScrollbar(position, page, content, page);
        bar->Enable();
    } else {
        bar->Disable();
    }
    bar->Show(shown);
}

void CMultilineList::Repaint() {
    UpdateParts();
    Refresh(false);
}

void CMultilineList::NotifyParent() {
    wxCommandEvent event(EVT_MULTILINE_LIST, GetId());
    event.SetEventObject(this);
    event.SetInt(kClickNotification);
    wxPostEvent(GetParent()->GetEventHandler(), event);
}

void CMultilineList::OnPaint(wxPaintEvent&) {
    wxPaintDC window(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (!backBuffer_.IsOk() || backBuffer_.GetSize() != size) {
        backBuffer_ = wxBitmap();
        // Without a buffer nothing is painted and the window keeps its picture.
        if (!backBuffer_.Create(size)) return;
    }
    wxMemoryDC buffer(backBuffer_);
    if (!buffer.IsOk()) return;

    const ListRect dataArea = CurrentLayout().dataArea;
    buffer.SetBackground(wxBrush(SystemColour(wxSYS_COLOUR_BTNFACE)));
    buffer.Clear();
    buffer.SetPen(*wxTRANSPARENT_PEN);
    buffer.SetBrush(wxBrush(SystemColour(wxSYS_COLOUR_WINDOW)));
    buffer.DrawRectangle(ToWxRect(dataArea));
    buffer.SetFont(cellFont_);
    buffer.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    {
        wxDCClipper clip(buffer, ToWxRect(dataArea));
        PaintRows(buffer, dataArea);
        if (HasFocus()) PaintFocusMark(buffer, dataArea);
    }
    window.Blit(0, 0, size.x, size.y, &buffer, 0, 0);
}

void CMultilineList::PaintFocusMark(wxDC& dc, const ListRect& dataArea) {
    // A dotted frame round the selected row, or round the rows' area when
    // none is selected, so that a keyboard user sees where the keys act.
    wxRect mark = ToWxRect(dataArea);
    const int selected = geometry_.SelectedRow();
    if (selected >= 0 && selected < geometry_.RowCount()) {
        const int top = dataArea.top + geometry_.RowTop(selected) - geometry_.VerticalOffset();
        const int right = std::min(dataArea.right, dataArea.left - geometry_.HorizontalOffset() + geometry_.ContentWidth());
        mark = wxRect(dataArea.left, top + 1, right - dataArea.left, geometry_.RowHeight(selected) + 1);
    }
    mark.Deflate(1);
    if (mark.IsEmpty()) return;
    dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(mark);
}

void CMultilineList::PaintRows(wxDC& dc, const ListRect& dataArea) {
    const WindowCellMeasurer measurer(*this, cellFont_);
    const std::vector<VisibleListRow> rows = geometry_.VisibleRows(dataArea);
    for (const VisibleListRow& row : rows) PaintRow(dc, measurer, row, dataArea, &row == &rows.front());
}

void CMultilineList::PaintRow(wxDC& dc, const CellMeasurer& measurer, const VisibleListRow& row,
                              const ListRect& dataArea, bool firstDrawn) {
    const bool selected = row.row == geometry_.SelectedRow();
    const wxColour textColour = SystemColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    const int contentLeft = dataArea.left - geometry_.HorizontalOffset();
    const int bottom = row.top + row.height;

    for (int column = 0, x = contentLeft; column < geometry_.ColumnCount(); ++column) {
        const int width = geometry_.Column(column).width;
        if (selected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(SystemColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(x, row.top + 1, width, row.height);
        }
        const int box = width - 2 * kListCellPadding;
        // The text box within the data area; a cell scrolled out of it is not drawn.
        const wxRect textBox = wxRect(x + kListCellPadding, row.top + 2, box, std::max(row.height - 2, 1))
                                   .Intersect(ToWxRect(dataArea));
        if (box > 0 && !textBox.IsEmpty()) {
            wxDCClipper clip(dc, textBox);
            dc.SetTextForeground(textColour);
            int y = row.top + 2;
            for (const std::string& line : WrapCellText(geometry_.GetCell(column, row.row), box, measurer)) {
                dc.DrawText(ToWx(line), x + kListCellPadding, y);
                y += measurer.LineHeight();
            }
        }
        x += width;
    }

    // The grid: a line under the row (and over it, above the selection band,
    // for every row but the first drawn) and one at each column's right edge.
    dc.SetPen(wxPen(SystemColour(wxSYS_COLOUR_WINDOWTEXT), 1));
    const int contentRight = contentLeft + geometry_.ContentWidth();
    dc.DrawLine(dataArea.left, bottom + 1, contentRight, bottom + 1);
    if (!firstDrawn) dc.DrawLine(dataArea.left, row.top + 1, contentRight, row.top + 1);
    for (int column = 0, x = contentLeft; column < geometry_.ColumnCount(); ++column) {
        const int width = geometry_.Column(column).width;
        if (x <= dataArea.right) dc.DrawLine(x + width - 1, row.top + 1, x + width - 1, bottom + 2);
        x += width;
    }
}

void CMultilineList::OnSize(wxSizeEvent& event) {
    UpdateParts();
    Refresh(false);
    event.Skip();
}

void CMultilineList::OnLeftDown(wxMouseEvent& event) {
    const ListRect dataArea = CurrentLayout().dataArea;
    geometry_.Press({event.GetX(), event.GetY()}, dataArea);
    Repaint();
    NotifyParent();
    event.Skip();
}

void CMultilineList::OnKeyDown(wxKeyEvent& event) {
    if (event.HasAnyModifiers() && !event.ShiftDown()) {
        event.Skip();
        return;
    }
    ListStep step;
    switch (event.GetKeyCode()) {
        case WXK_UP: case WXK_NUMPAD_UP: step = ListStep::Up; break;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: step = ListStep::Down; break;
        case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: step = ListStep::PageUp; break;
        case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: step = ListStep::PageDown; break;
        case WXK_HOME: case WXK_NUMPAD_HOME: step = ListStep::First; break;
        case WXK_END: case WXK_NUMPAD_END: step = ListStep::Last; break;
        case WXK_TAB:
            // The list takes every key to have the arrows; Tab still moves on.
            Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            return;
        case WXK_RETURN: case WXK_NUMPAD_ENTER:
            if (!PressDefaultButton()) event.Skip();
            return;
        default:
            event.Skip();
            return;
    }
    if (geometry_.Step(step, CurrentLayout().dataArea)) NotifyParent();
    Repaint();
}

bool CMultilineList::PressDefaultButton() {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    auto* button = top != nullptr ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
    if (button == nullptr || !button->IsEnabled()) return false;
    wxCommandEvent pressed(wxEVT_BUTTON, button->GetId());
    pressed.SetEventObject(button);
    button->GetEventHandler()->AddPendingEvent(pressed);
    return true;
}

void CMultilineList::OnMouseWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    // One row per wheel message, whatever its delta.
    const ListScroll step = event.GetWheelRotation() > 0 ? ListScroll::LineBack : ListScroll::LineForward;
    geometry_.ScrollVertically(step, CurrentLayout().dataArea);
    Repaint();
}

void CMultilineList::OnScroll(wxScrollEvent& event) {
    const wxEventType type = event.GetEventType();
    ListScroll action = ListScroll::Thumb;
    int thumb = event.GetPosition();
    if (type == wxEVT_SCROLL_LINEUP) action = ListScroll::LineBack;
    else if (type == wxEVT_SCROLL_LINEDOWN) action = ListScroll::LineForward;
    else if (type == wxEVT_SCROLL_PAGEUP) action = ListScroll::PageBack;
    else if (type == wxEVT_SCROLL_PAGEDOWN) action = ListScroll::PageForward;
    else if (type == wxEVT_SCROLL_TOP) thumb = 0;
    else if (type == wxEVT_SCROLL_BOTTOM) thumb = event.GetOrientation() == wxVERTICAL ? geometry_.ContentHeight()
                                                                                          : geometry_.ContentWidth();
    const ListRect dataArea = CurrentLayout().dataArea;
    if (event.GetOrientation() == wxVERTICAL) geometry_.ScrollVertically(action, dataArea, thumb);
    else geometry_.ScrollHorizontally(action, dataArea, thumb);
    Repaint();
}

void CMultilineList::OnHeaderResizing(wxHeaderCtrlEvent& event) {
    if (geometry_.TrackWidth(event.GetColumn(), event.GetWidth())) Repaint();
}

void CMultilineList::OnHeaderEndResize(wxHeaderCtrlEvent& event) {
    geometry_.FinishWidthDrag(event.GetColumn(), event.GetWidth());
    Repaint();
}

}  // namespace qr
