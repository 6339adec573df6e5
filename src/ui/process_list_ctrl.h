#pragma once
// The process list as a virtual report list: the rows live in this object
// and the control asks for the texts of the rows it draws, so a fill of a
// thousand processes costs no per-row control work. Sorting reorders the
// rows and keeps the selection on the same processes. Which columns show,
// in which order, is the owner's choice; rows always hold every column.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "ui/process_row.h"
#include "ui/process_sort.h"

namespace qr {

class ProcessListCtrl : public wxListCtrl {
public:
    // Shows the six basic columns.
    ProcessListCtrl(wxWindow* parent, wxWindowID id);

    // Replaces every row (selection cleared), in the given order.
    void SetRows(std::vector<ProcessRow> rows);
    // Replaces the rows as a refresh in place does: the sort, the selected
    // and focused processes (by id and start time) and the scroll position
    // stay; only what is on screen is drawn again.
    void UpdateRows(std::vector<ProcessRow> rows);
    // Orders the rows by a column; the selected processes stay selected.
    void SortRows(int column, bool ascending);
    // Each shown column without a width of its own as wide as the wider of
    // its header and its widest cell.
    void SizeColumnsToContent();
    // Marks exactly the rows for which isMarked is true.
    void MarkRows(const std::function<bool(const ProcessRow&)>& isMarked);

    // The columns shown, in display order (kNameColumn is always among
    // them), and widths the user gave some of them (0: sized to content).
    void SetShownColumns(const std::vector<int>& columns, const std::map<int, int>& widths = {});
    const std::vector<int>& ShownColumns() const { return shown_; }
    // The width each shown column has now.
    std::map<int, int> ShownWidths() const;
    // The column at a display position, or -1; the position of a column, or -1.
    int LogicalColumn(long displayColumn) const;
    int DisplayColumn(int column) const;
    // A width the user set by dragging stays through later fills.
    void KeepWidth(int column, int width) { widths_[column] = width; }
    bool HasUserWidth(int column) const { return widths_.count(column) != 0; }
    // The control's height that shows its header and this many rows.
    int HeightForRows(int rows) const;

    int RowCount() const { return static_cast<int>(order_.size()); }
    const ProcessRow& Row(long item) const { return rows_[order_[static_cast<std::size_t>(item)]]; }
    int SortColumn() const { return sortColumn_; }

private:
    wxString OnGetItemText(long item, long column) const override;
    // A cell as the list shows it.
    static std::string ShownText(const ProcessRow& row, int column);
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    void ApplySort();
    // Redraws the header when the rows have moved sideways.
    void KeepHeaderInLine();
    void ShowSortArrow();

    std::vector<ProcessRow> rows_;
    std::vector<std::size_t> order_;  // display position -> index in rows_
    std::vector<int> shown_;
    std::map<int, int> widths_;  // user widths by column
    int sortColumn_ = -1;
    bool ascending_ = true;
    // Handed to the control by pointer when it draws a row that stands out.
    mutable wxItemAttr attr_;
    // Where the rows stood sideways when the header was last drawn.
    int headerScroll_ = 0;
};

}  // namespace qr
