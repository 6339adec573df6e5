#pragma once
// The maker's web pages that the frame opens, and the texts shown when the
// browser cannot be started.

#include <string>

#include "platform/result.h"

namespace qr {

class SettingsStore;

// Paths on the maker's web host.
inline constexpr const char* kFeedbackPagePath = "/applications/quietreaper/quietreaper_feedback.php";
inline constexpr const char* kProductPagePath = "/applications/quietreaper/quietreaper_43.php";
inline constexpr const char* kSupportPagePath = "/applications/quietreaper/quietreaper_support.php";
inline constexpr const char* kHomePagePath = "/";

// The host used when the setting "WebHost" is absent or empty.
inline constexpr const char* kDefaultWebHost = "www.velmor-software.example";
inline constexpr const char* kWebHostSetting = "WebHost";

// The maker's host from the settings, or the default.
std::string MakerWebHost(const SettingsStore& settings);

// "http://" + host + path.
std::string MakerPageUrl(const std::string& host, const std::string& path);

// The shell's result code for a failed open (0 and 2-32 name a reason).
// The browser launcher's error is mapped onto the closest of them; -1 when
// none fits.
int ShellResultForError(platform::ErrorCode error);

// The reason text for a shell result, empty when there is none.
std::string ShellResultReason(int result);

// "An Error Occured Starting your Web Browser \n" followed by the reason.
std::string BrowserStartErrorMessage(int result);

}  // namespace qr
