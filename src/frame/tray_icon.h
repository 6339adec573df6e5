#pragma once
// The notification-area icon of the main window while it is hidden there:
// a click brings the window back; the right button opens the tray menu.

#include <functional>

#include <wx/taskbar.h>

namespace qr {

class SettingsStore;

inline constexpr const char* kTrayTip = "Velmor Quietreaper 4.3";

class CTrayIcon : public wxTaskBarIcon {
public:
    // restore runs on a click on the icon; menu commands go to commandTarget;
    // the menu names the maker's host from settings.
    CTrayIcon(wxEvtHandler* commandTarget, std::function<void()> restore, const SettingsStore& settings);

    // Shows the icon; false when the desktop has no notification area.
    bool Show();
    // Removes it; false when it could not be removed.
    bool Hide();

    // The menu of the right button; the caller owns it.
    wxMenu* BuildMenu() const;
    // Runs a choice of that menu as a click on it does.
    void ChooseMenuItem(int menuItemId);

protected:
    wxMenu* CreatePopupMenu() override;

private:
    wxEvtHandler* commandTarget_;
    std::function<void()> restore_;
    const SettingsStore& settings_;
};

}  // namespace qr
