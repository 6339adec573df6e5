#include "details/show_proc_web_data_dlg.h"

#include <wx/hyperlink.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "details/web_urls.h"
#include "details/open_url_in_browser.h"
#include "ui/wx_text.h"

namespace qr {
namespace {
// The page as designed; the tab control sizes it to its page area.
const wxSize kDesignSize(250, 366);
constexpr int kMargin = 6;
constexpr int kGroupHeight = 56;
}  // namespace

CShowProcWebDataDlg::CShowProcWebDataDlg(wxWindow* parent, const DetailsParts& parts)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kDesignSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      parts_(parts),
      sites_(ReadWebSites(parts.settings)) {
    const struct {
        int groupId, linkId;
        std::string caption, urlLabel, host;
    } groups[] = {
        {kFileInfoGroupId, kFileInfoLinkId, " " + sites_.fileInfoHost + " ", "URL:", sites_.fileInfoHost},
        {kProcessLibraryGroupId, kProcessLibraryLinkId, " " + sites_.processLibraryHost + " ", "URL:",
         sites_.processLibraryHost},
        {kSearchGroupId, kSearchLinkId, " Google Search ", "URL: ", sites_.searchHost},
    };
    resizer_.AttachWindow(this, kDesignSize);
    int top = kMargin;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const auto& g = groups[i];
        auto* box = new wxStaticBox(this, g.groupId, ToWx(g.caption), wxPoint(kMargin, top),
                                    wxSize(kDesignSize.x - 2 * kMargin, kGroupHeight));
        auto* label = new wxStaticText(this, wxID_ANY, ToWx(g.urlLabel), wxPoint(2 * kMargin, top + 24));
        const int linkLeft = 2 * kMargin + label->GetBestSize().x + kMargin;
        links_[i] = new wxHyperlinkCtrl(this, g.linkId, ToWx(g.host), ToWx(SiteRootUrl(g.host)),
                                        wxPoint(linkLeft, top + 24),
                                        wxSize(kDesignSize.x - linkLeft - 2 * kMargin, -1),
                                        wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxBORDER_NONE);
        links_[i]->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) {
            OpenUrlInBrowser(parts_.platform, parts_.prompts, std::string(event.GetURL().ToUTF8()));
        });
        for (wxWindow* w : {static_cast<wxWindow*>(box), static_cast<wxWindow*>(label),
                            static_cast<wxWindow*>(links_[i])}) {
            resizer_.SetAnchor(w, ANCHOR_LEFT | ANCHOR_RIGHT);
        }
        top += kGroupHeight + kMargin;
    }
    resizer_.RefreshLayout();
}

void CShowProcWebDataDlg::DisplayProcess(const DetailsSelection& selection) {
    if (selection.IsMultiple()) {
        SetLinks({SiteRootUrl(sites_.fileInfoHost), SiteRootUrl(sites_.processLibraryHost),
                  SiteRootUrl(sites_.searchHost)});
        return;
    }
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) return;
    SetLinks({FileInfoLinkUrl(sites_, entry->name), ProcessLibraryUrl(sites_, entry->name),
              SearchUrl(sites_, entry->name)});
}

void CShowProcWebDataDlg::SetLinks(const std::array<std::string, 3>& urls) {
    for (std::size_t i = 0; i < links_.size(); ++i) {
        links_[i]->SetURL(ToWx(urls[i]));
        links_[i]->SetLabel(ToWx(urls[i]));
    }
}

}  // namespace qr
