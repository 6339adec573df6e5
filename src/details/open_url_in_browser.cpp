#include "details/open_url_in_browser.h"

#include <wx/utils.h>

#include "data/user_prompts.h"
#include "platform/desktop.h"
#include "platform/system_facts.h"

namespace qr {

bool OpenUrlInBrowser(platform::Desktop& desktop, platform::SystemFacts& facts, UserPrompts* prompts,
                      const std::string& url) {
    platform::Status status;
    {
        wxBusyCursor busy;
        status = desktop.openUrl(url);
    }
    if (status.ok()) return true;
    if (prompts != nullptr) {
        prompts->ShowMessage("An Error Occured Starting your Web Browser " + facts.errorText(status.error),
                             MessageIcon::Exclamation);
    }
    return false;
}

}  // namespace qr
