#pragma once
// The process list as a virtual report list: the rows live in this object
// and the control asks for the texts of the rows it draws, so a fill of a
// thousand processes costs no per-row control work. Sorting reorders the
// rows and keeps the selection on the same processes. Which columns show,
// in which order, is the owner's choice; rows always hold every column.
// A filter hides the rows that do not hold its text, and the tree shows
// each process under its parent, indented, with an expander before the
// name (a click on it, or Left and Right, open and close it). The items of
// the control are the rows shown: what acts on the selection acts on them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "ui/process_row.h"
#include "ui/process_row_model.h"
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

    // The rows shown (the control's items).
    int RowCount() const { return static_cast<int>(model_.ShownCount()); }
    const ProcessRow& Row(long item) const { return model_.ShownRow(static_cast<std::size_t>(item)); }
    // Every row, shown or not.
    const std::vector<ProcessRow>& AllRows() const { return model_.Rows(); }
    int SortColumn() const { return model_.SortColumn(); }

    // Shows only the rows that hold the text (every row when it is empty);
    // the selected rows that still show stay selected, the others are
    // deselected, so commands act on what is seen.
    void SetFilter(const std::string& text);
    const std::string& Filter() const { return model_.Filter(); }
    bool IsFiltering() const { return model_.Filtering(); }
    // Rows that hold the filter, and every row, of processes that run.
    int MatchCount() const { return model_.MatchCount(); }
    int RunningCount() const { return model_.RunningCount(); }

    // The process tree on or off; the selection stays on its processes.
    void SetTree(bool on);
    bool IsTree() const { return model_.Tree(); }
    int DepthOf(long item) const;
    ProcessRowModel::Expander ExpanderOf(long item) const;
    // Opens or closes a row's children; false when nothing changed.
    bool SetExpanded(long item, bool expanded);
    // The item of a process (its latest instance of that id), opening the
    // processes above it in the tree; -1 when it is not listed or the
    // filter hides it.
    long RevealProcess(std::uint32_t processId);
    // Where a row's expander is drawn, in this control's client
    // coordinates; empty when it has none or is not on screen.
    wxRect ExpanderRect(long item);

private:
    // Runs a change of which rows show, keeping the selected and focused
    // processes (by id and start time) on their rows wherever they move.
    void Relayout(const std::function<void()>& change, bool showFocused);
    // The indentation and expander before a name in the tree.
    std::string TreePrefix(long item) const;
    void OnMouseDown(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Left closes a row or goes to its parent; Right opens it or goes to
    // its first child.
    bool HandleTreeKey(int key);
    void SelectOnly(long item);
    // The name column wider by the deepest indentation while the tree shows.
    void FitNameColumnToTree();
    wxString OnGetItemText(long item, long column) const override;
    // A cell as the list shows it.
    static std::string ShownText(const ProcessRow& row, int column);
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    // Redraws the header when the rows have moved sideways.
    void KeepHeaderInLine();
    void ShowSortArrow();

    ProcessRowModel model_;
    std::vector<int> shown_;
    std::map<int, int> widths_;  // user widths by column
    // Pixels the name column was widened by for the tree's indentation.
    int treeWidth_ = 0;
    // Handed to the control by pointer when it draws a row that stands out.
    mutable wxItemAttr attr_;
    // Where the rows stood sideways when the header was last drawn.
    int headerScroll_ = 0;
};

}  // namespace qr
