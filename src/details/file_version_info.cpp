#include "details/file_version_info.h"

#include <cstdio>

namespace qr {

bool CFileVersionInfo::Open(const std::string& path) {
    fileName_.clear();
    prefix_.clear();
    resource_ = {};
    platform::Result<platform::FileVersionResource> resource = readers_.readFileVersion(path);
    if (!resource) {
        lastError_ = resource.error();
        return false;
    }
    resource_ = std::move(*resource);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%08lx\\",
                  static_cast<unsigned long>(resource_.language) << 16 | resource_.codePage);
    prefix_ = prefix;
    fileName_ = path;
    lastError_ = 0;
    return true;
}

std::string CFileVersionInfo::QueryValue(const std::string& key) const {
    for (const auto& [name, value] : resource_.strings)
        if (name == key) return value;
    return {};
}

}  // namespace qr
