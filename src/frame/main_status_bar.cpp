#include "frame/main_status_bar.h"

#include <wx/dcclient.h>
#include <wx/hyperlink.h>

#include "app/command_ids.h"
#include "frame/web_pages.h"
#include "ui/wx_text.h"

namespace qr {

CMainStatusBar::CMainStatusBar(wxWindow* parent, wxWindowID id, const std::string& host)
    : wxStatusBar(parent, id, wxSTB_DEFAULT_STYLE) {
    link_ = new wxHyperlinkCtrl(this, cmd::ID_STATUS_LINK, ToWx(host), ToWx(MakerPageUrl(host, kHomePagePath)),
                                wxDefaultPosition, wxDefaultSize, wxHL_ALIGN_CENTRE | wxNO_BORDER);
    link_->SetToolTip(kLinkLabel);
    // The link opens the page through the frame, not the toolkit's own browser start.
    link_->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) {
        wxCommandEvent command(wxEVT_MENU, cmd::ID_STATUS_LINK);
        command.SetEventObject(this);
        ProcessWindowEvent(command);
    });

    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int welcomeWidth = dc.GetTextExtent("01234567890123456789012345678901234567890123456789").GetWidth();
    const int linkWidth = link_->GetBestSize().GetWidth() + 16;
    const int widths[] = {welcomeWidth, -1, linkWidth};
    SetFieldsCount(3, widths);
    const int styles[] = {wxSB_NORMAL, wxSB_FLAT, wxSB_NORMAL};
    SetStatusStyles(3, styles);
    SetStatusText(kWelcomeText, kWelcomeField);
    SetMinHeight(link_->GetBestSize().GetHeight() + 4);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceLink();
        event.Skip();
    });
    PlaceLink();
}

void CMainStatusBar::PlaceLink() {
    wxRect field;
    if (!GetFieldRect(kLinkField, field)) return;
    const wxSize best = link_->GetBestSize();
    link_->SetSize(field.x + (field.width - best.GetWidth()) / 2, field.y + (field.height - best.GetHeight()) / 2,
                   best.GetWidth(), best.GetHeight());
}

}  // namespace qr
