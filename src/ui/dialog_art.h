#pragma once
// The images of the dialogs' buttons and of the blinking warning sign: our
// artwork files, or a plain drawing of the same idea when a file is missing.

#include <wx/bmpbndl.h>

namespace qr {

wxBitmapBundle OkButtonImage();
wxBitmapBundle CancelButtonImage();
// Saving to the database: a store with an arrow into it.
wxBitmapBundle SaveButtonImage();
// frame 0..3 of the warning sign.
wxBitmapBundle WarningSignFrame(int frame);

}  // namespace qr
