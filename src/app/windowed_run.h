#pragma once
// What the window library offers the program. The library is loaded only
// when something has to be shown in a window, so a command-line run never
// maps the toolkit.

#include "app/program_parts.h"

namespace qr {

class UserPrompts;

class WindowedRun {
public:
    virtual ~WindowedRun() = default;
    // Message boxes and the database location dialog.
    virtual UserPrompts& Prompts() = 0;
    // Runs the main window until it closes and shuts the toolkit down;
    // returns the program's exit status. Called at most once.
    virtual int RunMainWindow() = 0;
};

// The library's one export: starts the toolkit over the program's arguments
// (which it may shorten by the toolkit's own options) and returns the run,
// or null when the display cannot be opened. The caller owns the result.
using CreateWindowedRunFunction = WindowedRun* (*)(ProgramParts* parts, int* argc, char** argv);
inline constexpr const char* kCreateWindowedRunSymbol = "qr_create_windowed_run";
// The library's name as the platform opens it beside the program.
inline constexpr const char* kWindowLibraryName = "quietreaper_ui";

}  // namespace qr
