#pragma once
// Values that the whole program shares for one run. The program's start owns
// the one instance and hands it to the parts that read or set it.

#include <string>

namespace qr {

struct AppState {
    bool confirmKills = true;                 // kills from the list ask first
    std::string osDescription = "Unknown OS !!!";
    bool osIs64Bit = false;                   // decides the Bitness column
    bool noSplash = false;                    // NO_SPLASH: no splash screen at start
    bool startMinimized = false;              // MINIMIZE: start hidden in the tray
};

}  // namespace qr
