#include "details/web_details_page.h"

#include <algorithm>

#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include "details/open_url_in_browser.h"
#include "details/web_urls.h"
#include "ui/link_text.h"
#include "ui/wx_text.h"

namespace qr {

CWebDetailsPage::CWebDetailsPage(wxWindow* parent, const DetailsParts& parts, const wxSize& designSize)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, designSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      parts_(parts),
      sites_(ReadWebSites(parts.settings)) {
    resizer_.AttachWindow(this, designSize);
}

CWebDetailsPage::LinkRow CWebDetailsPage::AddLinkRow(wxWindowID linkId, const std::string& label,
                                                     const std::string& host, wxPoint topLeft, int gap, int right) {
    auto* text = new wxStaticText(this, wxID_ANY, ToWx(label));
    auto* link = new wxHyperlinkCtrl(this, linkId, ToWx(host), ToWx(SiteRootUrl(host)), wxDefaultPosition,
                                     wxDefaultSize, wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxBORDER_NONE);
    SetLinkText(*link, ToWx(host));
    const int height = std::max(text->GetBestSize().y, link->GetBestSize().y);
    text->SetPosition(wxPoint(topLeft.x, topLeft.y + (height - text->GetBestSize().y) / 2));
    const int linkLeft = topLeft.x + text->GetBestSize().x + gap;
    link->SetSize(linkLeft, topLeft.y, right - linkLeft, height);
    link->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) { OpenInBrowser(FromWx(event.GetURL())); });
    resizer_.SetAnchor(link, ANCHOR_LEFT | ANCHOR_RIGHT);
    return {text, link, height};
}

void CWebDetailsPage::OpenInBrowser(const std::string& url) { OpenUrlInBrowser(parts_.desktop, parts_.facts, parts_.prompts, url); }

}  // namespace qr
