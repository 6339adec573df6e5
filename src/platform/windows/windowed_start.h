#pragma once
// The console program's way to the windows: the windowed program beside
// it (quietreaper.exe beside quietreaper.com) is started with this
// process's own arguments, exactly as they were given, and left running.

#include <iosfwd>

namespace qr::platform::windows_impl {

// 0 once it is started; 2, with the reason on err, when it cannot be.
int StartWindowedProgramBeside(std::ostream& err);

}  // namespace qr::platform::windows_impl
