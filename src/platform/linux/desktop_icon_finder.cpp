#include "platform/linux/desktop_icon_finder.h"

namespace qr::platform::linux_impl {

std::string DesktopIconFinder::find(const std::string& executablePath) {
    std::lock_guard lock(mutex_);
    auto found = byExecutable_.find(executablePath);
    if (found != byExecutable_.end()) return found->second;
    std::string icon;
    byExecutable_.emplace(executablePath, icon);
    return icon;
}

}  // namespace qr::platform::linux_impl
