#pragma once
// The desktop on Windows: the shell, its icons, UAC.

#include "platform/desktop.h"

namespace qr::platform::windows_impl {

class WindowsDesktop final : public Desktop {
public:
    bool hasDisplay() override { return true; }
    ProgramLibraryOpen openProgramLibrary(const std::string& name) override;
    std::string findIconFile(const std::string& executablePath) override;
    std::optional<IconImage> readShellIcon(const std::string& iconFile) override;
    Status openUrl(const std::string& url) override;
    Result<bool> isRunningAsAdmin() override;
    Result<bool> isUserInAdminGroup() override;
    Status relaunchElevated(const std::vector<std::string>& arguments) override;
    // UAC needs no registration.
    Status installElevationPolicy(const std::string&) override { return Status::Success(); }
};

}  // namespace qr::platform::windows_impl
