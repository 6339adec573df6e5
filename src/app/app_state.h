#pragma once
// Values that the whole program shares for one run.

#include <string>

namespace qr {

class ProcessEngine;

struct AppState {
    bool confirmKills = true;                 // kills from the list ask first
    std::string osDescription = "Unknown OS !!!";
    bool osIs64Bit = false;                   // decides the Bitness column
    bool noSplash = false;                    // NO_SPLASH: no splash screen at start
    bool startMinimized = false;              // MINIMIZE: start hidden in the tray
};

AppState& App();

// The application-wide engine, made on first use over the system platform.
ProcessEngine& TheEngine();

}  // namespace qr
