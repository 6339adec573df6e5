#pragma once
// The icon the desktop shows for an executable: the desktop entry whose
// Exec, TryExec or StartupWMClass names it, then its Icon from the themes.

#include <mutex>
#include <string>
#include <unordered_map>

namespace qr::platform::linux_impl {

class DesktopIconFinder {
public:
    // An image file, or empty. The index of desktop entries is built on the
    // first call; each executable's answer is kept.
    std::string find(const std::string& executablePath);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> byExecutable_;
};

}  // namespace qr::platform::linux_impl
