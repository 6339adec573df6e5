#include "platform/linux/path_split.h"

namespace qr::platform::linux_impl {

PathParts splitLinuxPath(std::string_view path) {
    PathParts parts;
    std::size_t slash = path.rfind('/');
    std::string_view file = path;
    if (slash != std::string_view::npos) {
        parts.folder = std::string(path.substr(0, slash + 1));
        file = path.substr(slash + 1);
    }
    parts.fileName = std::string(file);
    std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) {
        parts.baseName = std::string(file);
    } else {
        parts.baseName = std::string(file.substr(0, dot));
        parts.extension = std::string(file.substr(dot + 1));
    }
    return parts;
}

}  // namespace qr::platform::linux_impl
