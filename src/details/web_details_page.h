#pragma once
// The common frame of the details pages about a process's file on the web:
// a child panel without border of its designed size, the web sites read
// from the settings, the resizer its controls are anchored with, and rows
// of a label and a link that opens in the user's own browser.

#include <string>

#include <wx/gdicmn.h>
#include <wx/panel.h>

#include "details/details_page.h"
#include "details/details_parts.h"
#include "details/web_sites.h"
#include "widgets/wnd_resizer.h"

class wxHyperlinkCtrl;
class wxStaticText;

namespace qr {

class CWebDetailsPage : public wxPanel, public DetailsPage {
protected:
    // designSize: the page as designed; the tab control sizes it to its page area.
    CWebDetailsPage(wxWindow* parent, const DetailsParts& parts, const wxSize& designSize);

    struct LinkRow {
        wxStaticText* label;
        wxHyperlinkCtrl* link;  // follows the page's left and right edges
        int height;
    };
    // A label at topLeft and, gap pixels right of it, a link reaching to
    // right that shows host and leads to its root; the label is centred on
    // the link's row.
    LinkRow AddLinkRow(wxWindowID linkId, const std::string& label, const std::string& host, wxPoint topLeft,
                       int gap, int right);
    // Opens url in the user's browser; a browser that cannot be started is told.
    void OpenInBrowser(const std::string& url);

    DetailsParts parts_;
    WebSites sites_;
    CWndResizer resizer_;
};

}  // namespace qr
