#pragma once
// The program's own images: small SVG files in the art folder, read at the
// size asked for. A missing file gives an empty bundle, so a window simply
// shows no image instead of failing.

#include <string>

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

namespace qr {

// Full path of an art file: in the art folder beside the executable (the
// build tree, the Windows zip) or in the installed tree's shared folder.
wxString ArtPath(const std::string& fileName);

// The image of an art file at its default size (square, in pixels).
wxBitmapBundle ArtBundle(const std::string& fileName, int size);

// The application icon in the sizes window managers ask for.
wxIconBundle ApplicationIcons();

}  // namespace qr
