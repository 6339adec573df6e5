#pragma once
// Which rows of a process list show, in which order and how deep: the rows
// whose texts hold the filter, either flat or as a tree of who started
// whom, sorted by a column (in the tree, each process's children among
// themselves). No toolkit, so that it can be checked in the core; the list
// control draws the rows it shows.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/process_row.h"

namespace qr {

// A cell as a list shows it: a suspended process's name with its mark.
std::string ShownCellText(const ProcessRow& row, int column);

// Negative, zero or positive as row a sorts before, with or after row b by
// the column, ascending.
int CompareProcessRows(int column, const ProcessRow& a, const ProcessRow& b);

// Whether the row's name, id, owner, path or command line holds the text,
// without regard to letter case (ASCII letters). foldedText must be lower
// case already; empty matches every row.
bool RowContains(const ProcessRow& row, const std::string& foldedText);

// The ASCII letters of a text in lower case.
std::string FoldCase(std::string text);

class ProcessRowModel {
public:
    // A process instance: its id and its start as the system identifies it.
    using Instance = std::pair<std::uint32_t, std::uint64_t>;
    static Instance InstanceOf(const ProcessRow& row) { return {row.processId, row.startTime}; }

    enum class Expander { None, Expanded, Collapsed };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Replaces the rows; filter, tree, sort and the collapsed processes stay.
    void SetRows(std::vector<ProcessRow> rows);
    const std::vector<ProcessRow>& Rows() const { return rows_; }
    // Changes rows in place (their marks): nothing moves.
    std::vector<ProcessRow>& MutableRows() { return rows_; }

    // Only rows that hold the text show (all of them while it is empty).
    // A new text expands every process above a match, so each shows.
    void SetFilter(const std::string& text);
    const std::string& Filter() const { return filter_; }
    bool Filtering() const { return !folded_.empty(); }

    // column -1 keeps the rows' own order.
    void SetSort(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }

    // Each process under its parent; one whose parent is not listed (or
    // started after it: its id was another's) stands at the top.
    void SetTree(bool on);
    bool Tree() const { return tree_; }

    // The rows shown, in their order.
    std::size_t ShownCount() const { return shown_.size(); }
    const ProcessRow& ShownRow(std::size_t at) const { return rows_[shown_[at].row]; }
    std::size_t RowIndexAt(std::size_t at) const { return shown_[at].row; }
    // Levels below the top of the tree (0 when flat).
    int DepthAt(std::size_t at) const { return shown_[at].depth; }
    Expander ExpanderAt(std::size_t at) const { return shown_[at].expander; }
    // The shown position of the row's parent in the tree; kNone at the top.
    std::size_t ParentAt(std::size_t at) const { return shown_[at].parent; }
    // Shows or hides the children of the row at a shown position; false
    // when nothing changed (it has none, or was so already).
    bool SetExpanded(std::size_t at, bool expanded);
    // Opens every process above a row (an index of Rows()), so that it shows
    // unless the filter hides it; false when nothing was closed above it.
    bool RevealRow(std::size_t row);
    // The deepest level shown.
    int MaxDepth() const { return maxDepth_; }

    // Rows that hold the filter (every row while there is none), not
    // counting those that ended since the last refresh.
    int MatchCount() const { return matchCount_; }
    // Rows of processes that run (those that ended since not counted).
    int RunningCount() const { return runningCount_; }

private:
    struct Shown {
        std::size_t row;
        int depth;
        std::size_t parent;
        Expander expander;
    };

    void Rebuild();
    void SortOrder(std::vector<std::size_t>& rows) const;
    // The row index of each row's parent in the tree, kNone at the top.
    std::vector<std::size_t> TreeParents() const;
    void BuildFlat(const std::vector<char>& matches);
    void BuildTree(const std::vector<char>& matches);

    std::vector<ProcessRow> rows_;
    std::string filter_;
    std::string folded_;
    bool revealMatches_ = false;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool tree_ = false;
    std::set<Instance> collapsed_;
    // Every row in sort order, kept while rows and sort stay, so that a new
    // filter only walks it.
    std::vector<std::size_t> sorted_;
    bool sortedValid_ = false;
    std::vector<Shown> shown_;
    int maxDepth_ = 0;
    int matchCount_ = 0;
    int runningCount_ = 0;
};

}  // namespace qr
