#include "details/show_proc_web_data_dlg.h"

#include <wx/hyperlink.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "details/web_urls.h"
#include "ui/link_text.h"
#include "ui/wx_text.h"

namespace qr {
namespace {
// The page as designed; the tab control sizes it to its page area.
const wxSize kDesignSize(250, 366);
constexpr int kMargin = 6;
constexpr int kGroupHeight = 56;
}  // namespace

CShowProcWebDataDlg::CShowProcWebDataDlg(wxWindow* parent, const DetailsParts& parts)
    : CWebDetailsPage(parent, parts, kDesignSize) {
    const struct {
        int groupId, linkId;
        std::string caption, urlLabel, host;
    } groups[] = {
        {kFileInfoGroupId, kFileInfoLinkId, " " + sites_.fileInfoHost + " ", "URL:", sites_.fileInfoHost},
        {kProcessLibraryGroupId, kProcessLibraryLinkId, " " + sites_.processLibraryHost + " ", "URL:",
         sites_.processLibraryHost},
        {kSearchGroupId, kSearchLinkId, " Google Search ", "URL: ", sites_.searchHost},
    };
    int top = kMargin;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const auto& g = groups[i];
        auto* box = new wxStaticBox(this, g.groupId, ToWx(g.caption), wxPoint(kMargin, top),
                                    wxSize(kDesignSize.x - 2 * kMargin, kGroupHeight));
        const LinkRow row = AddLinkRow(g.linkId, g.urlLabel, g.host, wxPoint(2 * kMargin, top + 24), kMargin,
                                       kDesignSize.x - 2 * kMargin);
        links_[i] = row.link;
        resizer_.SetAnchor(box, ANCHOR_LEFT | ANCHOR_RIGHT);
        resizer_.SetAnchor(row.label, ANCHOR_LEFT | ANCHOR_RIGHT);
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
        SetLinkText(*links_[i], ToWx(urls[i]));
    }
}

}  // namespace qr
