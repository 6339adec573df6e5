#pragma once
// The 32 x 32 images of the process list.

#include <string>

#include <wx/bitmap.h>

namespace qr {

inline constexpr int kProcessIconSize = 32;

// The icon file (PNG, XPM, SVG ...) scaled to 32 x 32; an invalid bitmap when
// the file cannot be read as an image. Never shows an error.
wxBitmap LoadProcessIcon(const std::string& iconFile);

// The image of a process without an icon of its own: our artwork, or a
// plain drawing when the artwork file is missing.
wxBitmap DefaultProcessIcon();

}  // namespace qr
