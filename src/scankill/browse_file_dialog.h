#pragma once
// The file dialog of "Browse to Add  Process": an existing file, offered by
// the file types an executable has on this system.

#include <memory>

#include <wx/filedlg.h>

namespace qr {

// Windows offers "Executable Files (.exe)" and "All Files (*.*)"; GTK also
// offers "All Executable Files" (the files this user may run, whatever
// their name)
// and starts with it, since names there seldom end in ".exe".
std::unique_ptr<wxFileDialog> MakeBrowseFileDialog(wxWindow* parent);

}  // namespace qr
