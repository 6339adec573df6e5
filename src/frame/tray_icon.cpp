#include "frame/tray_icon.h"

#include <wx/menu.h>

#include "ui/art.h"
#include "app/command_ids.h"
#include "frame/ribbon_layout.h"
#include "frame/web_pages.h"
#include "ui/wx_text.h"

namespace qr {

CTrayIcon::CTrayIcon(wxEvtHandler* commandTarget, std::function<void()> restore, EnabledQuery isEnabled,
                     const SettingsStore& settings)
    : commandTarget_(commandTarget), restore_(std::move(restore)), isEnabled_(std::move(isEnabled)), settings_(settings) {
    auto restoreOnClick = [this](wxTaskBarIconEvent&) {
        if (restore_) restore_();
    };
    Bind(wxEVT_TASKBAR_LEFT_DOWN, restoreOnClick);
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, restoreOnClick);
    // Menu choices are the frame's commands.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (commandTarget_ != nullptr) commandTarget_->ProcessEvent(event);
    });
}

bool CTrayIcon::Show() {
    if (!wxTaskBarIcon::IsAvailable()) return false;
    wxIcon icon;
    const wxBitmapBundle art = ArtBundle("quietreaper.svg", 32);
    if (art.IsOk()) icon.CopyFromBitmap(art.GetBitmap(wxSize(32, 32)));
    return SetIcon(icon.IsOk() ? wxBitmapBundle(icon) : wxBitmapBundle(), kTrayTip);
}

bool CTrayIcon::Hide() {
    return RemoveIcon();
}

bool CTrayIcon::ShowNotice(const std::string& title, const std::string& text) {
#if defined(__WXMSW__) && wxUSE_TASKBARICON_BALLOONS
    constexpr unsigned kBalloonMs = 10000;
    return IsIconInstalled() && ShowBalloon(ToWx(title), ToWx(text), kBalloonMs, wxICON_INFORMATION);
#else
    (void)title;
    (void)text;
    return false;
#endif
}

wxMenu* CTrayIcon::CreatePopupMenu() {
    return BuildMenu();
}

void CTrayIcon::ChooseMenuItem(int menuItemId) {
    wxCommandEvent choice(wxEVT_MENU, menuItemId);
    choice.SetEventObject(this);
    ProcessEvent(choice);
}

wxMenu* CTrayIcon::BuildMenu() const {
    auto* menu = new wxMenu;
    const struct {
        int id;
        std::string text;
    } items[] = {{cmd::ID_TRAY_OPEN, "Open Velmor Quietreaper"},
                 {cmd::ID_TRAY_SCAN_START, "Start Scan and Kill"},
                 {cmd::ID_TRAY_SCAN_STOP, "Stop Scan and Kill"},
                 {cmd::ID_TRAY_WEB_PAGE, "Quietreaper on " + MakerWebHost(settings_)},
                 {cmd::ID_TRAY_ABOUT, "About Quietreaper"},
                 {cmd::ID_TRAY_CLOSE, "Close Velmor Quietreaper"}};
    for (const auto& item : items) {
        menu->Append(MenuItemIdFor(item.id), ToWx(item.text));
        // A command nobody answers is grey.
        menu->Enable(MenuItemIdFor(item.id), isEnabled_ && isEnabled_(item.id));
    }
    return menu;
}

}  // namespace qr
