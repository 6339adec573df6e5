#pragma once
// A press and release of the left button on a row of a list control, as the
// mouse gives them, so that the control itself selects the row: the
// toolkit's own list gets the mouse events on the window under its rows
// (native/list_row_click_generic.cpp); the system's list on Windows gets the
// window messages of the button (native/list_row_click_msw.cpp).

#include <wx/listctrl.h>

namespace qr::test {

void ClickListRow(wxListCtrl& list, long row);

}  // namespace qr::test
