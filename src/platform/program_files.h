#pragma once
// The program's own files, found from the folder of its executable: beside
// it in the build tree and the Windows zip, or in the installed tree of a
// program installed as <prefix>/bin/quietreaper, whose data lies under
// <prefix>/share/quietreaper and whose private libraries under
// <prefix>/lib/quietreaper. Never at a path compiled into the program, so a
// copy that is moved or installed elsewhere still finds its files.

#include <string>

namespace qr::platform {

enum class ProgramFileKind {
    Data,     // art and other read-only files (share/quietreaper)
    Library,  // libraries only the program loads (lib/quietreaper)
};

// Where the file or folder name of the given kind is for an executable in
// executableDir: beside it when it is there, else in the installed tree when
// it is there, else beside it, so that what fails then names where a build
// keeps it.
std::string findProgramFile(const std::string& executableDir, const std::string& name, ProgramFileKind kind);

}  // namespace qr::platform
