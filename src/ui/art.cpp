#include "ui/art.h"

#include <wx/filename.h>

#include "platform/executable_location.h"
#include "platform/program_files.h"

namespace qr {

wxString ArtPath(const std::string& fileName) {
    // Looked up on each call (a link and a folder or two): art is read when
    // a window is built, and the program keeps no global state.
    const std::string folder = platform::findProgramFile(platform::executableDirectory(), "art",
                                                         platform::ProgramFileKind::Data);
    return wxString::FromUTF8(folder) + wxFileName::GetPathSeparator() + wxString::FromUTF8(fileName);
}

wxBitmapBundle ArtBundle(const std::string& fileName, int size) {
    if (fileName.empty()) return {};
    const wxString path = ArtPath(fileName);
    if (!wxFileName::FileExists(path)) return {};
    return wxBitmapBundle::FromSVGFile(path, wxSize(size, size));
}

wxIconBundle ApplicationIcons() {
    wxIconBundle icons;
    const wxBitmapBundle art = ArtBundle("quietreaper.svg", 32);
    if (!art.IsOk()) return icons;
    for (int size : {16, 32, 48, 64}) {
        wxIcon icon;
        icon.CopyFromBitmap(art.GetBitmap(wxSize(size, size)));
        if (icon.IsOk()) icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace qr
