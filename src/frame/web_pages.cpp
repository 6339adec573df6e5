#include "frame/web_pages.h"

#include <cerrno>

#include "settings/settings_store.h"

namespace qr {

std::string MakerWebHost(const SettingsStore& settings) {
    std::string host;
    if (!settings.ReadString(kWebHostSetting, host) || host.empty()) return kDefaultWebHost;
    return host;
}

std::string MakerPageUrl(const std::string& host, const std::string& path) {
    return "http://" + host + path;
}

int ShellResultForError(platform::ErrorCode error) {
    switch (error) {
    case ENOENT:  // no browser launcher installed: nothing is associated with web pages
        return 31;
    case EACCES:
    case EPERM:
        return 5;
    case ENOMEM:
        return 8;
    case EAGAIN:  // no more processes may be started
        return 0;
    case ENOEXEC:
        return 11;
    default:
        return -1;
    }
}

std::string ShellResultReason(int result) {
    switch (result) {
    case 0: return "The operating system is out of memory or resources";
    case 2: return "The specified file was not found";
    case 3: return "The specified path was not found";
    case 5: return "The operating system denied access to the specified file";
    case 8: return "There was not enough memory to complete the operation";
    case 11: return "The .exe file is invalid (non-Win32 .exe or error in .exe image)";
    case 26: return "A sharing violation occurred";
    case 27: return "The file name association is incomplete or invalid";
    case 28: return "The DDE transaction could not be completed because the request timed out";
    case 29: return "The DDE transaction failed";
    case 30: return "The DDE transaction could not be completed because other DDE transactions were being processed";
    case 31: return "There is no application associated with the given file name extension or File is not printable";
    case 32: return "The specified DLL was not found";
    default: return {};
    }
}

std::string BrowserStartErrorMessage(int result) {
    return "An Error Occured Starting your Web Browser \n" + ShellResultReason(result);
}

}  // namespace qr
