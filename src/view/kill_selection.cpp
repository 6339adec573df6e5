#include "view/kill_selection.h"

#include <limits>

#include "ui/process_sort.h"

namespace qr {

std::vector<KillTarget> KillTargetsFrom(const std::vector<SelectedRow>& rows) {
    std::vector<KillTarget> targets;
    targets.reserve(rows.size());
    for (const SelectedRow& r : rows) {
        const long id = LeadingInteger(r.idText);
        if (id <= 0 || id > static_cast<long>(std::numeric_limits<std::uint32_t>::max())) continue;
        targets.push_back({r.row, static_cast<std::uint32_t>(id)});
    }
    return targets;
}

long RowAfterKill(const std::vector<SelectedRow>& rows) {
    return rows.empty() ? 0 : rows.back().row;
}

}  // namespace qr
