#pragma once
// The windowed run of the program, entered when the command line names no
// process. Implemented by the user-interface library.

namespace qr {

// Runs the main window until it closes; returns the program's exit status.
int RunInteractive(int argc, char** argv);

}  // namespace qr
