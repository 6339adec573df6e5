#pragma once
// Drives, paths and the program's folders on Linux.

#include "platform/file_system.h"

namespace qr::platform::linux_impl {

class LinuxFileSystem final : public FileSystem {
public:
    std::vector<DriveMapping> queryDriveMappings() override;
    PathParts splitPath(const std::string& path) override;
    char pathSeparator() const override { return '/'; }
    std::string executableSuffix() const override { return {}; }
    std::string programDataFolder() override;
    Status createFolder(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    std::string ownExecutablePath() override;
};

}  // namespace qr::platform::linux_impl
