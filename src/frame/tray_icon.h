#pragma once
// The notification-area icon of the main window while it is hidden there:
// a click brings the window back; the right button opens the tray menu.

#include <functional>
#include <string>

#include <wx/taskbar.h>

#include "version.h"

namespace qr {

class SettingsStore;

inline constexpr const char* kTrayTip = QR_PRODUCT_TITLE;

class CTrayIcon : public wxTaskBarIcon {
public:
    // Whether a menu command can run now (the target's update handlers).
    using EnabledQuery = std::function<bool(int commandId)>;

    // restore runs on a click or double click on the icon; menu commands go
    // to commandTarget, enabled as isEnabled tells when the menu opens; the
    // menu names the maker's host from settings.
    CTrayIcon(wxEvtHandler* commandTarget, std::function<void()> restore, EnabledQuery isEnabled,
              const SettingsStore& settings);

    // Shows the icon; false when the desktop has no notification area.
    bool Show();
    // Removes it; false when it could not be removed.
    bool Hide();
    // A balloon over the icon while it is shown, where the toolkit has
    // balloons; false when none could be shown.
    bool ShowNotice(const std::string& title, const std::string& text);

    // The menu of the right button; the caller owns it. "Open" comes first:
    // the toolkit's menus have no bold default item, so the first place
    // and the click on the icon stand for it.
    wxMenu* BuildMenu() const;
    // Runs a choice of that menu as a click on it does.
    void ChooseMenuItem(int menuItemId);

protected:
    wxMenu* CreatePopupMenu() override;

private:
    wxEvtHandler* commandTarget_;
    std::function<void()> restore_;
    EnabledQuery isEnabled_;
    const SettingsStore& settings_;
};

}  // namespace qr
