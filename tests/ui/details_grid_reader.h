#pragma once
// Reads back what a details page's property grid shows: its groups in order,
// each with its rows' names, values and descriptions.

#include <string>
#include <vector>

#include <wx/propgrid/propgrid.h>

namespace qr::test {

struct ShownRow {
    std::string name;
    std::string value;
    std::string description;
};

struct ShownGroup {
    std::string heading;
    std::vector<ShownRow> rows;
};

inline std::vector<ShownGroup> ReadGrid(wxPropertyGrid& grid) {
    std::vector<ShownGroup> groups;
    for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        wxPGProperty* property = *it;
        if (property->IsCategory()) {
            groups.push_back({property->GetLabel().utf8_string(), {}});
        } else if (!groups.empty()) {
            groups.back().rows.push_back({property->GetLabel().utf8_string(),
                                          property->GetValueAsString().utf8_string(),
                                          property->GetHelpString().utf8_string()});
        }
    }
    return groups;
}

inline const ShownRow* FindRow(const std::vector<ShownGroup>& groups, const std::string& name) {
    for (const ShownGroup& group : groups) {
        for (const ShownRow& row : group.rows) {
            if (row.name == name) return &row;
        }
    }
    return nullptr;
}

}  // namespace qr::test
