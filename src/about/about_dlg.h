#pragma once
// The about box: the product line, who runs the program on which computer
// and its address, and the scrolling credits with their three speeds.

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "about/credits_content.h"

class wxButton;
class wxStaticText;

namespace qr {

namespace platform {
class Network;
}
class CScrollingCredits;
class DialogAnswerer;

// The longest the address look-up may hold up the box.
inline constexpr int kAboutResolveLimitMs = 2000;
inline constexpr int kScrollSlowMs = 40;
inline constexpr int kScrollMediumMs = 20;
inline constexpr int kScrollFastMs = 10;

class CAboutDlg : public wxDialog {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    CAboutDlg(wxWindow* parent, platform::Network& network, UrlOpener openUrl);

    int RunModal(DialogAnswerer& answerer);

    const AboutIdentity& GetIdentity() const { return identity_; }
    CScrollingCredits* GetCredits() const { return credits_; }
    wxStaticText* GetLoginLabel() const { return login_; }
    wxStaticText* GetComputerLabel() const { return computer_; }
    wxStaticText* GetAddressLabel() const { return address_; }
    wxButton* GetSpeedButton(int id) const;

private:
    void CreateLines();
    void CreateCredits();
    void SetSpeed(int millisecondsPerPixel);

    UrlOpener openUrl_;
    AboutIdentity identity_;
    wxStaticText* login_ = nullptr;
    wxStaticText* computer_ = nullptr;
    wxStaticText* address_ = nullptr;
    CScrollingCredits* credits_ = nullptr;
};

}  // namespace qr
