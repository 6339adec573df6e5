#include "view/elevation.h"

#include <wx/checkbox.h>

#include "platform/system_facts.h"
#include "view/view_host.h"

namespace qr {

Elevation::Elevation(platform::Desktop& desktop, platform::SystemFacts& facts, ViewHost& host,
                     BackgroundRelaunch::Post post, wxCheckBox& isAdmin, wxCheckBox& runAsAdmin)
    : desktop_(desktop),
      facts_(facts),
      host_(host),
      isAdmin_(isAdmin),
      runAsAdmin_(runAsAdmin),
      relaunch_(desktop, std::move(post)) {
    // The two check boxes only show facts: a click puts the fact back.
    isAdmin_.Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { isAdmin_.SetValue(shownIsAdmin_); });
    runAsAdmin_.Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { runAsAdmin_.SetValue(shownRunAsAdmin_); });
}

void Elevation::ShowFacts() {
    const auto isAdmin = desktop_.isUserInAdminGroup();
    const auto elevated = desktop_.isRunningAsAdmin();
    shownIsAdmin_ = isAdmin.ok() && isAdmin.value();
    shownRunAsAdmin_ = elevated.ok() && elevated.value();
    isAdmin_.SetValue(shownIsAdmin_);
    runAsAdmin_.SetValue(shownRunAsAdmin_);
}

bool Elevation::RunningAsAdmin() {
    const auto elevated = desktop_.isRunningAsAdmin();
    return elevated.ok() && elevated.value();
}

void Elevation::RunAsAdmin() {
    relaunch_.Start({"/NO_SPLASH"}, [this](platform::Status started) { Ended(started); });
}

void Elevation::Ended(platform::Status started) {
    if (!started) {
        // Declined, refused, timed out or unavailable: this instance goes on.
        host_.AddOutputLine(RunAsAdminFailedText(facts_.errorText(started.error)), false);
        return;
    }
    host_.WriteEvent("Velmor Quietreaper Switch to Admin Mode");
    host_.CloseMainWindow();  // this instance ends while the elevated one starts
}

}  // namespace qr
