#include "view/tab_rows.h"

#include <algorithm>

namespace qr {
namespace {
constexpr int kMostRows = 2;
}  // namespace

TabPlace TabRows::Place(int index) const {
    if (perRow <= 0) return {};
    return {(index % perRow) * tabWidth, (index / perRow) * tabHeight, tabWidth, tabHeight};
}

TabRows LayOutTabRows(const TabRowsInput& in) {
    TabRows layout;
    layout.tabHeight = in.itemHeight;
    const int natural = std::max(in.itemWidth, in.widestLabel + in.labelPadding);
    layout.perRow = std::max(in.count, 1);
    layout.tabWidth = natural;
    // A control without a width yet (not laid out) keeps one row.
    if (in.count <= 1 || in.availableWidth <= 0 || in.count * natural <= in.availableWidth) return layout;

    layout.rows = kMostRows;
    layout.perRow = (in.count + kMostRows - 1) / kMostRows;
    layout.tabWidth = std::max(1, in.availableWidth / layout.perRow);
    layout.labelsCut = layout.tabWidth < in.widestLabel + in.labelPadding;
    return layout;
}

int AdjacentEnabledTab(int current, int step, int count, const bool* enabled) {
    if (count <= 0) return current;
    for (int i = 1; i < count; ++i) {
        const int candidate = ((current + step * i) % count + count) % count;
        if (enabled[candidate]) return candidate;
    }
    return current;
}

}  // namespace qr
