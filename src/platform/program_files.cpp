#include "platform/program_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace qr::platform {
namespace {

constexpr const char* kInstalledFolderName = "quietreaper";

bool exists(const std::string& utf8Path) {
    // The path is built from UTF-8 text on every system; a char8_t string
    // tells the library so (a plain string is the ANSI code page on Windows).
    const std::u8string text(utf8Path.begin(), utf8Path.end());
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(text), error);
}

// Beside the executable first, then the installed tree.
std::vector<std::string> programFilePlaces(const std::string& executableDir, const std::string& name,
                                           ProgramFileKind kind) {
    const std::string installedTree = kind == ProgramFileKind::Data ? "/../share/" : "/../lib/";
    return {executableDir + "/" + name, executableDir + installedTree + kInstalledFolderName + "/" + name};
}

}  // namespace

std::string findProgramFile(const std::string& executableDir, const std::string& name, ProgramFileKind kind) {
    const std::vector<std::string> places = programFilePlaces(executableDir, name, kind);
    for (const std::string& place : places) {
        if (exists(place)) return place;
    }
    return places.front();
}

}  // namespace qr::platform
