#include "about/splash_screen_dlg.h"

namespace qr {

void KeepSplashAbove(wxDialog& splash) { splash.Raise(); }

}  // namespace qr
