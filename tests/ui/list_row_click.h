#pragma once
// A press and release of the left button on a row of a list control, as the
// mouse gives them, so that the control itself selects the row: the
// toolkit's own list gets the mouse events on the window under its rows
// (native/list_row_click_generic.cpp); the system's list on Windows gets the
// window messages of the button (native/list_row_click_msw.cpp).

#include <wx/listctrl.h>

namespace qr::test {

void ClickListRow(wxListCtrl& list, long row);
// A click at a point of the list (its client coordinates): on the toolkit's
// own list by the X server's pointer, on the system's by the messages.
void ClickListAt(wxListCtrl& list, const wxPoint& at);

}  // namespace qr::test
