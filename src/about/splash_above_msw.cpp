#include "about/splash_screen_dlg.h"

namespace qr {

// Brings the splash to the top of the z-order again; it stays topmost.
void KeepSplashAbove(wxDialog& splash) { splash.Raise(); }

}  // namespace qr
