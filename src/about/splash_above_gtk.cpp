#include "about/splash_screen_dlg.h"

namespace qr {

// Restacks the window only: the X server (or the window manager) moves it
// above its siblings and the keyboard stays where it is.
void KeepSplashAbove(wxDialog& splash) { splash.Raise(); }

}  // namespace qr
