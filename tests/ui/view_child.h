#pragma once
// A control of the process list view, found by the id its form gives it
// (view/view_layout.h), as the user sees it rather than through the view.

#include <wx/window.h>

#include "view/view_layout.h"

namespace qr::test {

// The control of that id and type, or null.
template <typename Control>
Control* ViewChild(wxWindow& view, int id) {
    return dynamic_cast<Control*>(view.FindWindow(id));
}

}  // namespace qr::test
