#pragma once
// The process list as a virtual report list: the rows live in this object
// and the control asks for the texts of the rows it draws, so a fill of a
// thousand processes costs no per-row control work. Sorting reorders the
// rows and keeps the selection on the same processes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "ui/process_sort.h"

namespace qr {

struct ProcessRow {
    std::array<std::string, kProcessColumnCount> texts;
    int image = 0;  // in the list's image list
    // The process the row was filled from: what commands act on, never
    // read back from the texts.
    std::uint32_t processId = 0;
    std::uint64_t startTime = 0;
    // Drawn in the mark's colour and weight (a process of a listed name).
    bool marked = false;
    // Shown with " (Suspended)" after its name, which stays as it is.
    bool suspended = false;
};

class ProcessListCtrl : public wxListCtrl {
public:
    ProcessListCtrl(wxWindow* parent, wxWindowID id);

    // Replaces every row (selection cleared), in the given order.
    void SetRows(std::vector<ProcessRow> rows);
    // Orders the rows by a column; the selected processes stay selected.
    void SortRows(int column, bool ascending);
    // Each column as wide as the wider of its header and its widest cell.
    void SizeColumnsToContent();
    // Marks exactly the rows for which isMarked is true.
    void MarkRows(const std::function<bool(const ProcessRow&)>& isMarked);

    // The control's height that shows its header and this many rows.
    int HeightForRows(int rows) const;

    int RowCount() const { return static_cast<int>(order_.size()); }
    const ProcessRow& Row(long item) const { return rows_[order_[static_cast<std::size_t>(item)]]; }

private:
    wxString OnGetItemText(long item, long column) const override;
    // A cell as the list shows it.
    static std::string ShownText(const ProcessRow& row, int column);
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    // Redraws the header when the rows have moved sideways.
    void KeepHeaderInLine();

    std::vector<ProcessRow> rows_;
    std::vector<std::size_t> order_;  // display position -> index in rows_
    // Handed to the control by pointer when it draws a marked row.
    mutable wxItemAttr markAttr_;
    // Where the rows stood sideways when the header was last drawn.
    int headerScroll_ = 0;
};

}  // namespace qr
