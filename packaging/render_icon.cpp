// Build tool: draws the program's SVG icon as PNG files of the icon theme's
// fixed sizes, with the toolkit's own SVG renderer, so the desktop shows the
// same picture the program's windows draw from the same art.
//
//   qr_render_icon ICON.svg OUT_FOLDER SIZE...   writes OUT_FOLDER/SIZExSIZE/NAME.png

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

bool renderOne(const wxBitmapBundle& art, int size, const wxString& target) {
    const wxImage image = art.GetBitmap(wxSize(size, size)).ConvertToImage();
    if (!image.IsOk() || image.GetWidth() != size || image.GetHeight() != size) return false;
    if (!wxFileName::Mkdir(wxFileName(target).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
    return image.SaveFile(target, wxBITMAP_TYPE_PNG);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT_FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 1;
    wxImage::AddHandler(new wxPNGHandler);
    const wxFileName icon(wxString::FromUTF8(argv[1]));
    const wxBitmapBundle art = wxBitmapBundle::FromSVGFile(icon.GetFullPath(), wxSize(256, 256));
    if (!art.IsOk()) {
        std::fprintf(stderr, "%s: not a readable SVG picture\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const wxString target = wxString::Format("%s/%dx%d/%s.png", wxString::FromUTF8(argv[2]), size, size, icon.GetName());
        if (size <= 0 || !renderOne(art, size, target)) {
            std::fprintf(stderr, "%s: could not write the %s pixel icon\n", argv[1], argv[i]);
            return 1;
        }
    }
    return 0;
}
