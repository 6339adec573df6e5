#pragma once
// The process list's order: the column it is sorted by and the direction,
// as header clicks change them.

namespace qr {

class ProcessListCtrl;

class ListSort {
public:
    explicit ListSort(ProcessListCtrl& list) : list_(list) {}

    // What a click on a column header does (the icon header does nothing).
    void HeaderClick(int column);
    // Sorts by that column in the current direction.
    void Sort(int column);
    int Column() const { return column_; }
    bool Ascending() const { return ascending_; }

private:
    ProcessListCtrl& list_;
    int column_ = 0;
    bool ascending_ = true;
};

}  // namespace qr
