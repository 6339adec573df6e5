// Clicks on the toolkit's own list control: its rows lie in a child window,
// which takes the mouse events.
#include <chrono>

#include <wx/uiaction.h>

#include "ui/event_pump.h"
#include "ui/list_row_click.h"

namespace qr::test {
namespace {

// The row's middle in screen coordinates.
wxPoint RowMiddleOnScreen(wxListCtrl& list, long row) {
    wxRect rect;
    list.GetItemRect(row, rect);
    return list.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

// The window of the list that has the rows under it.
wxWindow& RowsWindow(wxListCtrl& list, long row) {
    const wxPoint screen = RowMiddleOnScreen(list, row);
    for (wxWindow* child : list.GetChildren())
        if (child->GetScreenRect().Contains(screen)) return *child;
    return list;
}

}  // namespace

void ClickListRow(wxListCtrl& list, long row) {
    list.EnsureVisible(row);
    Pump();
    wxWindow& rows = RowsWindow(list, row);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(rows.ScreenToClient(RowMiddleOnScreen(list, row)));
        click.SetEventObject(&rows);
        rows.HandleWindowEvent(click);
    }
    Pump();
}

void ClickListAt(wxListCtrl& list, const wxPoint& at) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(list.ClientToScreen(at));
    PumpFor(std::chrono::milliseconds(100));
    mouse.MouseClick();
    Pump();
}

}  // namespace qr::test
