#include "details/details_grid.h"

#include <memory>

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "ui/wx_text.h"

namespace qr {

wxPropertyGrid* CreateDetailsGrid(wxWindow* parent, int id, const wxPoint& position, const wxSize& size) {
    auto* grid = new wxPropertyGrid(parent, id, position, size, wxPG_SPLITTER_AUTO_CENTER | wxTAB_TRAVERSAL);
    grid->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    grid->SetCaptionBackgroundColour(wxColour(0xD8, 0xDC, 0xE4));
    grid->SetCaptionTextColour(*wxBLACK);
    // The grid centres its splitter only while it is new; one made when its
    // page is first shown has its final width only later. The label column
    // then takes half of the width it is first drawn at, as on every page.
    auto centred = std::make_shared<bool>(false);
    grid->Bind(wxEVT_PAINT, [grid, centred](wxPaintEvent& event) {
        if (!*centred) {
            *centred = true;
            grid->CenterSplitter(true);
        }
        event.Skip();
    });
    return grid;
}

namespace {

// The grid holds exactly the groups and rows of content, by name and label.
bool HoldsSameRows(wxPropertyGrid& grid, const GridContent& content) {
    std::size_t expected = 0;
    for (std::size_t g = 0; g < content.size(); ++g) {
        const wxPGProperty* category = grid.GetPropertyByName(wxString::Format("g%zu", g));
        if (category == nullptr || category->GetLabel() != ToWx(content[g].heading)) return false;
        for (std::size_t r = 0; r < content[g].rows.size(); ++r) {
            const wxPGProperty* row = grid.GetPropertyByName(wxString::Format("g%zu.r%zu", g, r));
            if (row == nullptr || row->GetLabel() != ToWx(content[g].rows[r].name)) return false;
        }
        expected += 1 + content[g].rows.size();
    }
    std::size_t held = 0;
    for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) ++held;
    return held == expected;
}

}  // namespace

void ShowGridContent(wxPropertyGrid& grid, const GridContent& content) {
    // The same rows again (the same process, refreshed): only the values
    // change, so the scroll position, the folded groups and the selection stay
    // and nothing flickers.
    if (!content.empty() && HoldsSameRows(grid, content)) {
        for (std::size_t g = 0; g < content.size(); ++g)
            for (std::size_t r = 0; r < content[g].rows.size(); ++r) {
                wxPGProperty* row = grid.GetPropertyByName(wxString::Format("g%zu.r%zu", g, r));
                const wxString value = ToWx(content[g].rows[r].value);
                if (row->GetValueAsString() != value) row->SetValueFromString(value);
                row->SetHelpString(ToWx(content[g].rows[r].description));
            }
        return;
    }
    grid.Freeze();
    grid.Clear();
    // The grid refuses a second item of a name it holds (and asserts), so
    // every item is named by its place; the label is what shows. Groups of
    // one heading and rows of one name may then repeat.
    for (std::size_t g = 0; g < content.size(); ++g) {
        const GridGroup& group = content[g];
        wxPGProperty* category =
            grid.Append(new wxPropertyCategory(ToWx(group.heading), wxString::Format("g%zu", g)));
        for (std::size_t r = 0; r < group.rows.size(); ++r) {
            const GridRow& row = group.rows[r];
            auto* property = new wxStringProperty(ToWx(row.name), wxString::Format("g%zu.r%zu", g, r), ToWx(row.value));
            property->SetHelpString(ToWx(row.description));
            grid.AppendIn(category, property);
        }
    }
    grid.Thaw();
    grid.Refresh();
}

}  // namespace qr
