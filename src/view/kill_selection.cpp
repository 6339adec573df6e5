#include "view/kill_selection.h"

namespace qr {

std::vector<KillTarget> KillTargetsFrom(const std::vector<SelectedRow>& rows) {
    std::vector<KillTarget> targets;
    targets.reserve(rows.size());
    for (const SelectedRow& r : rows)
        if (r.processId != 0) targets.push_back({r.processId, r.startTime});
    return targets;
}

long RowAfterKill(const std::vector<SelectedRow>& rows) {
    return rows.empty() ? 0 : rows.back().row;
}

}  // namespace qr
