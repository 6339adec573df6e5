#pragma once
// Opens a web page in the user's own browser, with the wait cursor while the
// browser is asked, and says so when it cannot be started.

#include <string>

namespace qr {

class UserPrompts;
namespace platform {
class Desktop;
class SystemFacts;
}

// True when the browser was asked to open url. Otherwise prompts (when
// given) shows "An Error Occured Starting your Web Browser " with the
// system's reason.
bool OpenUrlInBrowser(platform::Desktop& desktop, platform::SystemFacts& facts, UserPrompts* prompts,
                      const std::string& url);

}  // namespace qr
