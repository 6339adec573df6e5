#include "platform/executable_location.h"

#include <limits.h>
#include <unistd.h>

#include "platform/linux/proc_parsers.h"

namespace qr::platform {

std::string executablePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof buffer) return {};
    return std::string(linux_impl::stripDeletedSuffix(std::string_view(buffer, static_cast<std::size_t>(n))));
}

std::string executableDirectory() {
    const std::string path = executablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace qr::platform
