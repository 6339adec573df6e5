#pragma once
// How the resizer finds and places the controls of the window it lays out.

#include <wx/gdicmn.h>
#include <wx/window.h>

namespace qr::resizer {

// True when `child` lies inside `ancestor` without a top-level window between.
bool IsDescendantOf(const wxWindow* child, const wxWindow* ancestor);
// The first control with the id below `parent`, depth-first; owned dialogs
// are not controls.
wxWindow* FindDescendantById(const wxWindow* parent, int id);
// Where the client area of `parent`, a window inside `window`, starts in
// `window`'s client coordinates.
wxPoint ClientOriginWithin(const wxWindow* parent, const wxWindow* window);
// Group boxes, labels, pictures and lines take no mouse input: the pointer
// over them is over the window beneath.
bool IsTransparentToPointer(const wxWindow* w);

}  // namespace qr::resizer
