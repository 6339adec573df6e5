#include "platform/linux/desktop.h"

#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/executable_location.h"
#include "platform/linux/elevation_policy.h"
#include "platform/linux/own_error_codes.h"
#include "platform/linux/program_launcher.h"
#include "platform/linux/shared_library.h"
#include "platform/program_files.h"

namespace qr::platform::linux_impl {
namespace {

// The group exists and this process is in it (primary or supplementary).
bool inGroup(const char* name, const std::vector<gid_t>& groups) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return false;
    for (gid_t gid : groups)
        if (gid == found->gr_gid) return true;
    return false;
}

}  // namespace

bool LinuxDesktop::hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

ProgramLibraryOpen LinuxDesktop::openProgramLibrary(const std::string& name) {
    return openSharedLibrary(findProgramFile(executableDirectory(), "lib" + name + ".so", ProgramFileKind::Library));
}

Status LinuxDesktop::openUrl(const std::string& url) { return openUrlWithXdgOpen(url); }

Result<bool> LinuxDesktop::isRunningAsAdmin() { return geteuid() == 0; }

Result<bool> LinuxDesktop::isUserInAdminGroup() {
    if (geteuid() == 0 || getuid() == 0) return true;
    int count = getgroups(0, nullptr);
    if (count < 0) return Result<bool>::Failure(errno);
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    count = getgroups(count, groups.data());
    if (count < 0) return Result<bool>::Failure(errno);
    groups.resize(static_cast<std::size_t>(count));
    groups.push_back(getegid());
    groups.push_back(getgid());
    return inGroup("sudo", groups) || inGroup("wheel", groups) || inGroup("admin", groups);
}

Status LinuxDesktop::relaunchElevated(const std::vector<std::string>& arguments) {
    const Status started = relaunchWithPkexec(executablePath(), arguments, std::chrono::seconds(120));
    // The user is told why, in words about the elevation rather than errno's.
    switch (started.error) {
        case ENOENT: return Status::Failure(kElevationUnavailable);
        case ECANCELED: return Status::Failure(kElevationDeclined);
        case EACCES: return Status::Failure(kElevationRefused);
        case ETIMEDOUT: return Status::Failure(kElevationTimedOut);
        default: return started;
    }
}

Status LinuxDesktop::installElevationPolicy(const std::string& programPath) {
    // A folder named in the environment takes the policy instead of polkit's
    // own (a staged installation, a test), whoever runs the step.
    const char* redirected = std::getenv(kPolkitActionsVariable);
    if (redirected != nullptr && *redirected != '\0') return writeElevationPolicy(redirected, programPath);
    // Only root may write polkit's actions; without polkit there is nothing to register.
    if (geteuid() != 0) return Status::Success();
    Status written = writeElevationPolicy(kPolkitActionsFolder, programPath);
    return written.error == ENOENT ? Status::Success() : written;
}

}  // namespace qr::platform::linux_impl
