#pragma once
// Where the running program's executable file is: the anchor for the
// program's own files (its art, its window library), wherever the program
// was built or installed. Asked of the system each time, so nothing is kept.

#include <string>

namespace qr::platform {

// The executable's full path (UTF-8); empty when the system does not say.
std::string executablePath();

// The folder that holds the executable, without a trailing separator;
// empty when the system does not say.
std::string executableDirectory();

}  // namespace qr::platform
