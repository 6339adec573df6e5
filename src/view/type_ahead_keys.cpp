#include "view/type_ahead_keys.h"

#include <algorithm>

#include "ui/process_list_ctrl.h"
#include "view/list_selection.h"

namespace qr {

TypeAheadKeys::TypeAheadKeys(ProcessListCtrl& list, ListSelection& selection, std::function<void()> moved)
    : list_(list), selection_(selection), moved_(std::move(moved)) {}

bool TypeAheadKeys::KeyDown(int key) {
    if (key != WXK_SHIFT) anchor_ = -1;
    if (key >= 'A' && key <= 'Z') {
        Letter(key);
        return true;
    }
    if (key >= 'a' && key <= 'z') {
        Letter(key - 'a' + 'A');
        return true;
    }
    return false;
}

void TypeAheadKeys::Letter(int key) {
    const auto chosen = ChooseTypeAheadRow(state_, key, selection_.Names());
    if (!chosen) return;
    selection_.SelectRow(*chosen);
    anchor_ = *chosen;
}

bool TypeAheadKeys::ExtendFromAnchor(int key) {
    if (anchor_ < 0 || anchor_ >= list_.GetItemCount()) return false;
    long focused = list_.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused < 0) focused = anchor_;
    const long next = key == WXK_DOWN ? focused + 1 : focused - 1;
    if (next < 0 || next >= list_.GetItemCount()) return true;
    const long first = std::min<long>(anchor_, next);
    const long last = std::max<long>(anchor_, next);
    list_.SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    for (long row = first; row <= last; ++row) list_.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list_.SetItemState(next, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list_.EnsureVisible(next);
    moved_();
    return true;
}

}  // namespace qr
