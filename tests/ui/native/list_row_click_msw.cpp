// Clicks on the system's list control: the button's messages go to its
// window. The release is queued before the press is sent, because the
// control, on the press, waits in a loop of its own for the release (or a
// drag) before it selects.
#include <windows.h>

#include "ui/event_pump.h"
#include "ui/list_row_click.h"

namespace qr::test {

void ClickListRow(wxListCtrl& list, long row) {
    list.EnsureVisible(row);
    Pump();
    wxRect rect;
    list.GetItemRect(row, rect);
    const LPARAM at = MAKELPARAM(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const HWND window = static_cast<HWND>(list.GetHWND());
    PostMessageW(window, WM_LBUTTONUP, 0, at);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Pump();
}

void ClickListAt(wxListCtrl& list, const wxPoint& at) {
    const LPARAM point = MAKELPARAM(at.x, at.y);
    const HWND window = static_cast<HWND>(list.GetHWND());
    PostMessageW(window, WM_LBUTTONUP, 0, point);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    Pump();
}

}  // namespace qr::test
