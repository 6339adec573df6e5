#pragma once
// The content of a details page's property grid, without the toolkit: an
// ordered list of groups, each with a heading and ordered rows of name,
// value text and description.

#include <string>
#include <vector>

namespace qr {

struct GridRow {
    std::string name;
    std::string value;
    std::string description;
};

struct GridGroup {
    std::string heading;
    std::vector<GridRow> rows;
};

using GridContent = std::vector<GridGroup>;

// The value every row shows on pages that keep their rows for a multiple
// selection.
inline constexpr const char* kMultipleValuesText = "Multiple Values";

// The same groups and rows with "Multiple Values" in every value.
GridContent WithMultipleValues(GridContent content);

// What list pages show for a multiple selection: one group "Multiple
// Processes" with one explanatory row whose description is " ...".
GridContent MultipleProcessesContent(const std::string& rowName, const std::string& value);

}  // namespace qr
