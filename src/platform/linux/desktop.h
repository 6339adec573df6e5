#pragma once
// The desktop on Linux: X11 or Wayland, xdg-open, the desktop's icons,
// pkexec and polkit.

#include "platform/desktop.h"
#include "platform/linux/desktop_icon_finder.h"

namespace qr::platform::linux_impl {

class LinuxDesktop final : public Desktop {
public:
    bool hasDisplay() override;
    ProgramLibraryOpen openProgramLibrary(const std::string& name) override;
    std::string findIconFile(const std::string& executablePath) override { return icons_.find(executablePath); }
    // The window side reads the image files itself.
    std::optional<IconImage> readShellIcon(const std::string&) override { return std::nullopt; }
    Status openUrl(const std::string& url) override;
    Result<bool> isRunningAsAdmin() override;
    Result<bool> isUserInAdminGroup() override;
    Status relaunchElevated(const std::vector<std::string>& arguments) override;
    Status installElevationPolicy(const std::string& programPath) override;

private:
    DesktopIconFinder icons_;
};

}  // namespace qr::platform::linux_impl
