#include "details/grid_details_page.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "engine/kill_reporting.h"
#include "frame/wx_text.h"

namespace qr {
namespace {
// The page as designed; the tab control sizes it to its page area.
const wxSize kDesignSize(300, 300);
}  // namespace

CGridDetailsPage::CGridDetailsPage(wxWindow* parent, wxWindowID gridId, OutputTarget* output)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kDesignSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      output_(output) {
    // A plain grid: no header row and no description area; modified values
    // are not shown in bold. Descriptions appear as tooltips.
    grid_ = new wxPropertyGrid(this, gridId, wxPoint(0, 0), kDesignSize, wxPG_SPLITTER_AUTO_CENTER | wxTAB_TRAVERSAL);
    grid_->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    grid_->SetCaptionBackgroundColour(wxColour(0xD8, 0xDC, 0xE4));
    grid_->SetCaptionTextColour(*wxBLACK);
    // The grid fills the page and follows all four sides.
    resizer_.AttachWindow(this, kDesignSize);
    resizer_.SetAnchor(grid_, ANCHOR_ALL);
    resizer_.RefreshLayout();
}

void CGridDetailsPage::ClearContent() { grid_->Clear(); }

void CGridDetailsPage::ShowContent(const GridContent& content) {
    grid_->Freeze();
    grid_->Clear();
    for (const GridGroup& group : content) {
        wxPGProperty* category = grid_->Append(new wxPropertyCategory(ToWx(group.heading)));
        for (const GridRow& row : group.rows) {
            // Names must be unique within the grid; the label is what shows.
            auto* property = new wxStringProperty(ToWx(row.name), wxPG_LABEL, ToWx(row.value));
            property->SetHelpString(ToWx(row.description));
            grid_->AppendIn(category, property);
        }
    }
    grid_->Thaw();
    grid_->Refresh();
}

void CGridDetailsPage::ReportFailure(const std::string& text) {
    if (output_ != nullptr) output_->AddOutputLine(text, false);
}

}  // namespace qr
