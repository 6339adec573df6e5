#include "platform/windows/file_system.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>

namespace qr::platform::windows_impl {

std::vector<DriveMapping> WindowsFileSystem::queryDriveMappings() {
    std::vector<DriveMapping> drives;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        char drive[3] = {letter, ':', '\0'};
        char target[MAX_PATH] = {};
        if (QueryDosDeviceA(drive, target, MAX_PATH) == 0) continue;  // not mapped: no gap
        drives.push_back({drive, target, target});
    }
    return drives;
}

PathParts WindowsFileSystem::splitPath(const std::string& path) {
    char drive[MAX_PATH] = {}, folder[MAX_PATH] = {}, name[MAX_PATH] = {}, extension[MAX_PATH] = {};
    _splitpath_s(path.c_str(), drive, MAX_PATH, folder, MAX_PATH, name, MAX_PATH, extension, MAX_PATH);
    PathParts parts;
    parts.drive = drive;
    parts.folder = folder;
    parts.baseName = name;
    parts.extension = extension[0] == '.' ? extension + 1 : extension;
    // An image without extension gets a trailing dot, as the engine has always composed it.
    parts.fileName = parts.baseName + "." + parts.extension;
    return parts;
}

std::string WindowsFileSystem::programDataFolder() {
    char folder[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("PROGRAMDATA", folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

Status WindowsFileSystem::createFolder(const std::string& path) {
    int result = SHCreateDirectoryExA(nullptr, path.c_str(), nullptr);
    if (result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS) return Status::Success();
    return Status::Failure(result);
}

bool WindowsFileSystem::fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsFileSystem::ownExecutablePath() { return ownModulePath(); }

std::string ownModulePath() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

}  // namespace qr::platform::windows_impl
