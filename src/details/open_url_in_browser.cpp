#include "details/open_url_in_browser.h"

#include <wx/utils.h>

#include "data/user_prompts.h"
#include "platform/platform.h"

namespace qr {

bool OpenUrlInBrowser(platform::Platform& platform, UserPrompts* prompts, const std::string& url) {
    platform::Status status;
    {
        wxBusyCursor busy;
        status = platform.openUrl(url);
    }
    if (status.ok()) return true;
    if (prompts != nullptr) {
        prompts->ShowMessage("An Error Occured Starting your Web Browser " + platform.errorText(status.error),
                             MessageIcon::Exclamation);
    }
    return false;
}

}  // namespace qr
