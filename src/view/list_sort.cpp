#include "view/list_sort.h"

#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"

namespace qr {

void ListSort::HeaderClick(int column) {
    if (column <= kIconColumn || column >= kProcessColumnCount) return;
    ascending_ = AscendingAfterHeaderClick(column, column_, ascending_);
    Sort(column);
}

void ListSort::Sort(int column) {
    if (column < 0 || column >= kProcessColumnCount) return;
    list_.SortRows(column, ascending_);
    column_ = column;
}

}  // namespace qr
