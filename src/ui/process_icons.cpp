#include "ui/process_icons.h"

#include <cstdint>
#include <optional>

#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "ui/art.h"

namespace qr {

namespace {

const wxSize kIconSize(kProcessIconSize, kProcessIconSize);

bool EndsWithSvg(const std::string& path) {
    return wxFileName(wxString::FromUTF8(path)).GetExt().Lower() == "svg";
}

void EnsureImageHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
}

// A window frame with a title bar: the look of a program without an icon.
wxBitmap DrawDefaultIcon() {
    wxImage image(kProcessIconSize, kProcessIconSize);
    image.InitAlpha();
    for (int y = 0; y < kProcessIconSize; ++y)
        for (int x = 0; x < kProcessIconSize; ++x) {
            const bool border = x == 3 || x == 28 || y == 5 || y == 26;
            const bool inside = x > 3 && x < 28 && y > 5 && y < 26;
            const bool titleBar = inside && y < 11;
            if (border) {
                image.SetRGB(x, y, 40, 60, 110);
                image.SetAlpha(x, y, 255);
            } else if (titleBar) {
                image.SetRGB(x, y, 70, 120, 200);
                image.SetAlpha(x, y, 255);
            } else if (inside) {
                image.SetRGB(x, y, 245, 245, 245);
                image.SetAlpha(x, y, 255);
            } else {
                image.SetAlpha(x, y, 0);
            }
        }
    return wxBitmap(image);
}

}  // namespace

wxBitmap LoadProcessIcon(const std::string& iconFile) {
    if (iconFile.empty()) return wxBitmap();
    wxLogNull quiet;  // an unreadable file falls back to the default icon, silently
    const wxString file = wxString::FromUTF8(iconFile);
    if (!wxFileName::FileExists(file)) return wxBitmap();
    if (EndsWithSvg(iconFile)) {
        wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(file, kIconSize);
        if (!bundle.IsOk()) return wxBitmap();
        wxBitmap bitmap = bundle.GetBitmap(kIconSize);
        return bitmap.IsOk() && bitmap.GetSize() == kIconSize ? bitmap : wxBitmap();
    }
    EnsureImageHandlers();
    wxImage image;
    if (!image.LoadFile(file, wxBITMAP_TYPE_ANY) || !image.IsOk()) return wxBitmap();
    if (image.GetWidth() != kProcessIconSize || image.GetHeight() != kProcessIconSize)
        image.Rescale(kProcessIconSize, kProcessIconSize, wxIMAGE_QUALITY_HIGH);
    if (!image.HasAlpha()) image.InitAlpha();
    return wxBitmap(image);
}

wxBitmap BitmapFromIconImage(const platform::IconImage& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height))
        return wxBitmap();
    wxImage image(icon.width, icon.height);
    image.InitAlpha();
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const std::uint32_t p = icon.pixels[static_cast<std::size_t>(y) * icon.width + x];
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            image.SetAlpha(x, y, static_cast<unsigned char>(p >> 24));
        }
    if (icon.width != kProcessIconSize || icon.height != kProcessIconSize)
        image.Rescale(kProcessIconSize, kProcessIconSize, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

wxBitmap LoadProcessIcon(platform::Desktop& desktop, const std::string& iconFile) {
    if (iconFile.empty()) return wxBitmap();
    if (std::optional<platform::IconImage> drawn = desktop.readShellIcon(iconFile)) return BitmapFromIconImage(*drawn);
    return LoadProcessIcon(iconFile);
}

wxBitmap DefaultProcessIcon() {
    wxBitmap fromArt = LoadProcessIcon(ArtPath("default_process.svg").utf8_string());
    return fromArt.IsOk() ? fromArt : DrawDefaultIcon();
}

}  // namespace qr
