#include "widgets/resizer_window_lookup.h"

#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace qr::resizer {

bool IsDescendantOf(const wxWindow* child, const wxWindow* ancestor) {
    for (const wxWindow* w = child ? child->GetParent() : nullptr; w; w = w->GetParent()) {
        if (w == ancestor) return true;
        if (w->IsTopLevel()) return false;
    }
    return false;
}

wxWindow* FindDescendantById(const wxWindow* parent, int id) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (child->GetId() == id) return child;
        if (wxWindow* hit = FindDescendantById(child, id)) return hit;
    }
    return nullptr;
}

// Worked out from the windows' own positions rather than the screen, so that
// it holds before the window is shown.
wxPoint ClientOriginWithin(const wxWindow* parent, const wxWindow* window) {
    wxPoint origin;
    for (const wxWindow* w = parent; w != nullptr && w != window; w = w->GetParent()) {
        origin += w->GetPosition() + w->GetClientAreaOrigin();
    }
    return origin;
}

// A splitter inside a group box must still be found under the pointer.
bool IsTransparentToPointer(const wxWindow* w) {
    return dynamic_cast<const wxStaticBox*>(w) || dynamic_cast<const wxStaticText*>(w) ||
           dynamic_cast<const wxStaticBitmap*>(w) || dynamic_cast<const wxStaticLine*>(w);
}

}  // namespace qr::resizer
