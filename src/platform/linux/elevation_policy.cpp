#include "platform/linux/elevation_policy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qr::platform::linux_impl {
namespace {

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string elevationPolicyText(const std::string& programPath) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD PolicyKit Policy Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd\">\n"
           "<policyconfig>\n"
           "  <vendor>Velmor</vendor>\n"
           "  <action id=\"com.velmor.quietreaper.run-as-admin\">\n"
           "    <description>Run Velmor Quietreaper as administrator</description>\n"
           "    <message>Authentication is required to run Velmor Quietreaper as administrator</message>\n"
           "    <defaults>\n"
           "      <allow_any>auth_admin</allow_any>\n"
           "      <allow_inactive>auth_admin</allow_inactive>\n"
           "      <allow_active>auth_admin</allow_active>\n"
           "    </defaults>\n"
           "    <annotate key=\"org.freedesktop.policykit.exec.path\">" +
           xmlEscaped(programPath) +
           "</annotate>\n"
           "    <annotate key=\"org.freedesktop.policykit.exec.allow_gui\">true</annotate>\n"
           "  </action>\n"
           "</policyconfig>\n";
}

Status writeElevationPolicy(const std::string& actionsFolder, const std::string& programPath) {
    struct stat info {};
    if (::stat(actionsFolder.c_str(), &info) != 0) return Status::Failure(errno);
    if (!S_ISDIR(info.st_mode)) return Status::Failure(ENOTDIR);

    const std::string target = actionsFolder + "/" + kElevationPolicyFile;
    const std::string temporary = target + ".new";
    const std::string text = elevationPolicyText(programPath);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Failure(errno);
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int code = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            return Status::Failure(code);
        }
        written += static_cast<std::size_t>(n);
    }
    // The descriptor is closed whether or not the sync succeeded.
    int code = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return Status::Failure(code);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return Status::Failure(code);
    }
    return Status::Success();
}

}  // namespace qr::platform::linux_impl
