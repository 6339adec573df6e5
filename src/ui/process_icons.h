#pragma once
// The 32 x 32 images of the process list.

#include <string>

#include <wx/bitmap.h>

#include "platform/desktop.h"

namespace qr {

inline constexpr int kProcessIconSize = 32;

// The icon file (PNG, XPM, SVG ...) scaled to 32 x 32; an invalid bitmap when
// the file cannot be read as an image. Never shows an error.
wxBitmap LoadProcessIcon(const std::string& iconFile);

// The icon of an executable from the icon file the platform names for it:
// drawn by the system where it draws it (an .exe's own icon on Windows),
// else read as an image file. Invalid when neither gives one.
wxBitmap LoadProcessIcon(platform::Desktop& desktop, const std::string& iconFile);

// The system's pixels as a 32 x 32 bitmap with alpha; invalid when empty.
wxBitmap BitmapFromIconImage(const platform::IconImage& icon);

// The image of a process without an icon of its own: our artwork, or a
// plain drawing when the artwork file is missing.
wxBitmap DefaultProcessIcon();

}  // namespace qr
