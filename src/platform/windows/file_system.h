#pragma once
// Drives, paths and the program's folders on Windows.

#include "platform/file_system.h"

namespace qr::platform::windows_impl {

class WindowsFileSystem final : public FileSystem {
public:
    std::vector<DriveMapping> queryDriveMappings() override;
    PathParts splitPath(const std::string& path) override;
    char pathSeparator() const override { return '\\'; }
    std::string executableSuffix() const override { return ".exe"; }
    std::string programDataFolder() override;
    Status createFolder(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    std::string ownExecutablePath() override;
};

// Absolute path of this program's own executable.
std::string ownModulePath();

}  // namespace qr::platform::windows_impl
