#pragma once
// The main window's status bar: the welcome text on the left, sized for a
// 50-character text and never changed, and on the right the link to the
// maker's web site.

#include <string>

#include <wx/statusbr.h>

#include "version.h"

class wxHyperlinkCtrl;

namespace qr {

inline constexpr const char* kWelcomeText = "Welcome to " QR_PRODUCT_TITLE;
inline constexpr const char* kLinkLabel = "Link to Velmor Web Site";

class CMainStatusBar : public wxStatusBar {
public:
    // host is shown by the link; a click sends the command of the link's id
    // (the frame opens the home page).
    CMainStatusBar(wxWindow* parent, wxWindowID id, const std::string& host);

    wxHyperlinkCtrl* GetLink() const { return link_; }
    wxString GetWelcomeText() const { return GetStatusText(kWelcomeField); }

    static constexpr int kWelcomeField = 0;
    static constexpr int kLinkField = 2;

private:
    void PlaceLink();

    wxHyperlinkCtrl* link_ = nullptr;
};

}  // namespace qr
