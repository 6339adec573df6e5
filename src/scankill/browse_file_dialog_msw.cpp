#include "scankill/browse_file_dialog.h"

namespace qr {

std::unique_ptr<wxFileDialog> MakeBrowseFileDialog(wxWindow* parent) {
    return std::make_unique<wxFileDialog>(parent, wxFileSelectorPromptStr, "", "",
                                          "Executable Files (.exe)|*.exe|All Files (*.*)|*.*",
                                          wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

}  // namespace qr
