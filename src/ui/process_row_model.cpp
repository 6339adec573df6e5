#include "ui/process_row_model.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace qr {

namespace {

// After a suspended process's name.
constexpr const char* kSuspendedMark = " (Suspended)";

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsFolded(const std::string& text, const std::string& folded) {
    if (folded.empty()) return true;
    if (text.size() < folded.size()) return false;
    const char first = folded[0];
    const std::size_t last = text.size() - folded.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (Fold(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < folded.size() && Fold(text[i + k]) == folded[k]) ++k;
        if (k == folded.size()) return true;
    }
    return false;
}

}  // namespace

std::string ShownCellText(const ProcessRow& row, int column) {
    const std::string& text = row.texts[static_cast<std::size_t>(column)];
    return column == kNameColumn && row.suspended ? text + kSuspendedMark : text;
}

int CompareProcessRows(int column, const ProcessRow& a, const ProcessRow& b) {
    const auto c = static_cast<std::size_t>(column);
    // By what the list shows: a suspended row's name with its mark (made
    // only for the rows that have one).
    if (column == kNameColumn && (a.suspended || b.suspended))
        return CompareColumnTexts(column, ShownCellText(a, column), ShownCellText(b, column));
    // The basic columns sort by their texts (whose numbers lead them), so
    // rows that fill only those sort as well.
    if (column >= kBasicColumnCount && IsNumericColumn(column))
        return a.numbers[c] < b.numbers[c] ? -1 : (a.numbers[c] > b.numbers[c] ? 1 : 0);
    return CompareColumnTexts(column, a.texts[c], b.texts[c]);
}

std::string FoldCase(std::string text) {
    for (char& c : text) c = Fold(c);
    return text;
}

bool RowContains(const ProcessRow& row, const std::string& foldedText) {
    for (int column : {kNameColumn, kIdColumn, kOwnerColumn, kPathColumn, kCommandLineColumn})
        if (ContainsFolded(row.texts[static_cast<std::size_t>(column)], foldedText)) return true;
    return false;
}

void ProcessRowModel::SetRows(std::vector<ProcessRow> rows) {
    rows_ = std::move(rows);
    sortedValid_ = false;
    // A collapsed process that is gone is forgotten.
    if (!collapsed_.empty()) {
        std::set<Instance> kept;
        for (const ProcessRow& row : rows_)
            if (collapsed_.count(InstanceOf(row)) != 0) kept.insert(InstanceOf(row));
        collapsed_ = std::move(kept);
    }
    Rebuild();
}

void ProcessRowModel::SetFilter(const std::string& text) {
    if (text == filter_) return;
    filter_ = text;
    folded_ = FoldCase(text);
    revealMatches_ = !folded_.empty();
    Rebuild();
}

void ProcessRowModel::SetSort(int column, bool ascending) {
    if (column == sortColumn_ && ascending == ascending_ && sortedValid_) return;
    sortColumn_ = column;
    ascending_ = ascending;
    sortedValid_ = false;
    Rebuild();
}

void ProcessRowModel::SetTree(bool on) {
    if (on == tree_) return;
    tree_ = on;
    Rebuild();
}

bool ProcessRowModel::SetExpanded(std::size_t at, bool expanded) {
    if (at >= shown_.size() || shown_[at].expander == Expander::None) return false;
    if ((shown_[at].expander == Expander::Expanded) == expanded) return false;
    const Instance instance = InstanceOf(ShownRow(at));
    if (expanded)
        collapsed_.erase(instance);
    else
        collapsed_.insert(instance);
    Rebuild();
    return true;
}

bool ProcessRowModel::RevealRow(std::size_t row) {
    if (row >= rows_.size() || collapsed_.empty()) return false;
    const std::vector<std::size_t> parents = TreeParents();
    bool opened = false;
    for (std::size_t up = parents[row]; up != kNone; up = parents[up])
        opened = collapsed_.erase(InstanceOf(rows_[up])) != 0 || opened;
    if (opened) Rebuild();
    return opened;
}

void ProcessRowModel::SortOrder(std::vector<std::size_t>& order) const {
    order.resize(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (sortColumn_ < 0) return;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int compared = CompareProcessRows(sortColumn_, rows_[a], rows_[b]);
        return ascending_ ? compared < 0 : compared > 0;
    });
}

void ProcessRowModel::Rebuild() {
    if (!sortedValid_) {
        SortOrder(sorted_);
        sortedValid_ = true;
    }
    std::vector<char> matches(rows_.size(), 1);
    matchCount_ = 0;
    runningCount_ = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool running = rows_[i].change != RowChange::Ended;
        if (folded_.empty() == false) matches[i] = RowContains(rows_[i], folded_) ? 1 : 0;
        if (running) ++runningCount_;
        if (running && matches[i] != 0) ++matchCount_;
    }
    shown_.clear();
    maxDepth_ = 0;
    if (tree_)
        BuildTree(matches);
    else
        BuildFlat(matches);
}

void ProcessRowModel::BuildFlat(const std::vector<char>& matches) {
    shown_.reserve(rows_.size());
    for (std::size_t row : sorted_)
        if (matches[row] != 0) shown_.push_back({row, 0, kNone, Expander::None});
}

std::vector<std::size_t> ProcessRowModel::TreeParents() const {
    const std::size_t n = rows_.size();
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> byId;
    byId.reserve(n);
    for (std::size_t i = 0; i < n; ++i) byId[rows_[i].processId].push_back(i);

    std::vector<std::size_t> parents(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const ProcessRow& row = rows_[i];
        if (row.parentId == row.processId || row.created == 0) continue;
        const auto found = byId.find(row.parentId);
        if (found == byId.end()) continue;
        // Of the processes that had the id, the last one to start before
        // this one did; one that started later is not its parent.
        std::uint64_t best = 0;
        for (std::size_t candidate : found->second) {
            const std::uint64_t created = rows_[candidate].created;
            if (candidate == i || created == 0 || created > row.created || created < best) continue;
            best = created;
            parents[i] = candidate;
        }
    }
    // Equal start times could close a loop: the link that closes it is cut.
    std::vector<char> state(n, 0);  // 1 on the walk, 2 done
    std::vector<std::size_t> walk;
    for (std::size_t i = 0; i < n; ++i) {
        walk.clear();
        std::size_t at = i;
        while (at != kNone && state[at] == 0) {
            state[at] = 1;
            walk.push_back(at);
            if (parents[at] != kNone && state[parents[at]] == 1) parents[at] = kNone;
            at = parents[at];
        }
        for (std::size_t done : walk) state[done] = 2;
    }
    return parents;
}

void ProcessRowModel::BuildTree(const std::vector<char>& matches) {
    const std::size_t n = rows_.size();
    const std::vector<std::size_t> parents = TreeParents();

    // A match shows with every process above it.
    std::vector<char> visible(n, folded_.empty() ? 1 : 0);
    if (!folded_.empty()) {
        for (std::size_t i = 0; i < n; ++i) {
            if (matches[i] == 0) continue;
            visible[i] = 1;
            for (std::size_t up = parents[i]; up != kNone; up = parents[up]) {
                // A new filter opens every process above a match; otherwise
                // the walk ends where an earlier one passed.
                if (revealMatches_)
                    collapsed_.erase(InstanceOf(rows_[up]));
                else if (visible[up] != 0)
                    break;
                visible[up] = 1;
            }
        }
        revealMatches_ = false;
    }

    // Walking the sorted order puts each process's children in sort order.
    std::vector<std::vector<std::size_t>> children(n);
    std::vector<std::size_t> roots;
    for (std::size_t row : sorted_) {
        if (visible[row] == 0) continue;
        if (parents[row] == kNone)
            roots.push_back(row);
        else
            children[parents[row]].push_back(row);
    }

    struct Pending {
        std::size_t row;
        int depth;
        std::size_t parent;
    };
    std::vector<Pending> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, 0, kNone});
    shown_.reserve(n);
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const std::vector<std::size_t>& below = children[next.row];
        Expander expander = Expander::None;
        if (!below.empty())
            expander = collapsed_.count(InstanceOf(rows_[next.row])) != 0 ? Expander::Collapsed : Expander::Expanded;
        const std::size_t at = shown_.size();
        shown_.push_back({next.row, next.depth, next.parent, expander});
        maxDepth_ = std::max(maxDepth_, next.depth);
        if (expander != Expander::Expanded) continue;
        for (auto it = below.rbegin(); it != below.rend(); ++it) stack.push_back({*it, next.depth + 1, at});
    }
}

}  // namespace qr
