#pragma once
// What the process list's context menu offers for a selection.

#include <string>
#include <vector>

namespace qr {

struct ContextMenuItem {
    int id = 0;  // 0 is a separator
    std::string text;
};

// Empty for no selection; the six "Show ..." entries only for one row.
std::vector<ContextMenuItem> ContextMenuItems(int selectedCount);

}  // namespace qr
