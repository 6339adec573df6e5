#include "details/grid_groups.h"

namespace qr {

GridContent WithMultipleValues(GridContent content) {
    for (GridGroup& group : content) {
        for (GridRow& row : group.rows) row.value = kMultipleValuesText;
    }
    return content;
}

GridContent MultipleProcessesContent(const std::string& rowName, const std::string& value) {
    return {GridGroup{"Multiple Processes", {GridRow{rowName, value, " ..."}}}};
}

}  // namespace qr
