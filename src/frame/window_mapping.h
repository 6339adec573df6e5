#pragma once
// A top-level window put where the program wants it once the window system
// shows it. A window manager places a new window by its own rules when it
// maps it, whatever position the window asked for before; a move asked for
// after the window is on the screen is one it carries out.

#include <functional>
#include <optional>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace qr {

// Once, when the window is first mapped after this call: moves its outer
// corner (frame included) to where() says, unless it says nothing. Where
// the window system keeps the position asked for before mapping, nothing
// is done.
void PlaceWhenMapped(wxTopLevelWindow& window, std::function<std::optional<wxPoint>()> where);

}  // namespace qr
