#pragma once
// The "Web Data" page: three links about the selected process's file, on the
// file-inspection site, on the process-library site and in a web search,
// each opened in the user's own browser.

#include <array>

#include <string>

#include "details/web_details_page.h"

class wxHyperlinkCtrl;

namespace qr {

class CShowProcWebDataDlg : public CWebDetailsPage {
public:
    static constexpr int kFileInfoGroupId = 1037;
    static constexpr int kFileInfoLinkId = 1038;
    static constexpr int kProcessLibraryGroupId = 1066;
    static constexpr int kProcessLibraryLinkId = 1043;
    static constexpr int kSearchGroupId = 1039;
    static constexpr int kSearchLinkId = 1040;

    CShowProcWebDataDlg(wxWindow* parent, const DetailsParts& parts);

    // One process: the links to its file's pages; MULTIPLE_SELECTION: the
    // sites' roots. A process that is gone leaves the links as they are.
    void DisplayProcess(const DetailsSelection& selection) override;

    // In the order file-inspection, process-library, search.
    const std::array<wxHyperlinkCtrl*, 3>& links() const { return links_; }

private:
    void SetLinks(const std::array<std::string, 3>& urls);

    std::array<wxHyperlinkCtrl*, 3> links_{};
};

}  // namespace qr
