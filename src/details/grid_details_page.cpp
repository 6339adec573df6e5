#include "details/grid_details_page.h"

#include <wx/propgrid/propgrid.h>

#include "details/details_grid.h"
#include "report/reporting.h"

namespace qr {
namespace {
// The page as designed; the tab control sizes it to its page area.
const wxSize kDesignSize(300, 300);
}  // namespace

CGridDetailsPage::CGridDetailsPage(wxWindow* parent, wxWindowID gridId, OutputTarget* output)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kDesignSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      grid_(CreateDetailsGrid(this, gridId, wxPoint(0, 0), kDesignSize)),
      output_(output) {
    // The grid fills the page and follows all four sides.
    resizer_.AttachWindow(this, kDesignSize);
    resizer_.SetAnchor(grid_, ANCHOR_ALL);
    resizer_.RefreshLayout();
}

void CGridDetailsPage::ClearContent() { grid_->Clear(); }

void CGridDetailsPage::ShowContent(const GridContent& content) { ShowGridContent(*grid_, content); }

void CGridDetailsPage::ReportFailure(const std::string& text) {
    if (output_ != nullptr) output_->AddOutputLine(text, false);
}

}  // namespace qr
