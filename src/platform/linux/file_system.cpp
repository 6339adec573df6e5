#include "platform/linux/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/executable_location.h"
#include "platform/linux/path_split.h"
#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"
#include "platform/linux/settings_key.h"

namespace qr::platform::linux_impl {

std::vector<DriveMapping> LinuxFileSystem::queryDriveMappings() {
    Result<std::string> content = readFileAt(AT_FDCWD, "/proc/self/mountinfo");
    return parseMountInfo(content ? *content : std::string(), 24);
}

PathParts LinuxFileSystem::splitPath(const std::string& path) { return splitLinuxPath(path); }

std::string LinuxFileSystem::programDataFolder() {
    // A relative folder is ignored, as the XDG rules say: it would name a
    // different place from every working folder.
    for (const char* variable : {"PROGRAMDATA", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value == '/') return value;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return {};
    return std::string(home) + "/.local/share";
}

Status LinuxFileSystem::createFolder(const std::string& path) { return createFolders(path); }

bool LinuxFileSystem::fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::string LinuxFileSystem::ownExecutablePath() { return executablePath(); }

}  // namespace qr::platform::linux_impl
