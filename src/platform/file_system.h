#pragma once
// The file system role: drives and path forms, the program's folders, and
// the few file operations the program makes itself.

#include <string>
#include <vector>

#include "platform/result.h"

namespace qr::platform {

// One mapped drive: name ("C:" or a mount point), the device target a path
// starts with, and where the drive comes from (device, share, mount source).
struct DriveMapping {
    std::string drive;
    std::string target;
    std::string source;
};

// Components of an image path, as the C runtime's path split gives them.
struct PathParts {
    std::string drive;
    std::string folder;
    std::string baseName;   // file name without extension
    std::string extension;  // without the leading dot
    // The process name as the platform composes it: the file name as it
    // stands on Linux; baseName + "." + extension on Windows.
    std::string fileName;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual std::vector<DriveMapping> queryDriveMappings() = 0;
    virtual PathParts splitPath(const std::string& path) = 0;
    virtual char pathSeparator() const = 0;
    // Added to a command-line name that has none (".exe" on Windows).
    virtual std::string executableSuffix() const = 0;
    // The machine's program-data folder; empty when it cannot be found.
    virtual std::string programDataFolder() = 0;
    virtual Status createFolder(const std::string& path) = 0;
    virtual bool fileExists(const std::string& path) = 0;
    // Absolute path of this program's own executable.
    virtual std::string ownExecutablePath() = 0;
};

}  // namespace qr::platform
