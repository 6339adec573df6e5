#include "details/grid_details_page.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "engine/kill_reporting.h"
#include "ui/wx_text.h"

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
    // The grid refuses a second item of a name it holds (and asserts), so
    // every item is named by its place; the label is what shows. Groups of
    // one heading and rows of one name may then repeat.
    for (std::size_t g = 0; g < content.size(); ++g) {
        const GridGroup& group = content[g];
        wxPGProperty* category =
            grid_->Append(new wxPropertyCategory(ToWx(group.heading), wxString::Format("g%zu", g)));
        for (std::size_t r = 0; r < group.rows.size(); ++r) {
            const GridRow& row = group.rows[r];
            auto* property = new wxStringProperty(ToWx(row.name), wxString::Format("g%zu.r%zu", g, r), ToWx(row.value));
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
