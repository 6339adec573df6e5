#include "ui/process_list_ctrl.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "ui/wx_text.h"
#include "ui/process_icons.h"

namespace qr {

namespace {

// After a suspended process's name.
constexpr const char* kSuspendedMark = " (Suspended)";

// Room the control keeps around a cell's text and beside a header's text.
constexpr int kCellPadding = 12;
constexpr int kHeaderPadding = 20;

using Instance = std::pair<std::uint32_t, std::uint64_t>;

Instance InstanceOf(const ProcessRow& row) { return {row.processId, row.startTime}; }

// A cell as the list shows it: a suspended process's name with the mark.
std::string ShownCell(const ProcessRow& row, int column) {
    const std::string& text = row.texts[static_cast<std::size_t>(column)];
    return column == kNameColumn && row.suspended ? text + kSuspendedMark : text;
}

int CompareRows(int column, const ProcessRow& a, const ProcessRow& b) {
    const auto c = static_cast<std::size_t>(column);
    // By what the list shows: a suspended row's name with its mark (made
    // only for the rows that have one).
    if (column == kNameColumn && (a.suspended || b.suspended))
        return CompareColumnTexts(column, ShownCell(a, column), ShownCell(b, column));
    // The basic columns sort by their texts (whose numbers lead them), so
    // rows that fill only those sort as well.
    if (column >= kBasicColumnCount && IsNumericColumn(column)) return a.numbers[c] < b.numbers[c] ? -1 : (a.numbers[c] > b.numbers[c] ? 1 : 0);
    return CompareColumnTexts(column, a.texts[c], b.texts[c]);
}

}  // namespace

ProcessListCtrl::ProcessListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN | wxWANTS_CHARS) {
    SetShownColumns({kIconColumn, kNameColumn, kIdColumn, kBitnessColumn, kOwnerColumn, kPathColumn});
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        KeepHeaderInLine();
    });
}

void ProcessListCtrl::SetShownColumns(const std::vector<int>& columns, const std::map<int, int>& widths) {
    std::vector<int> chosen;
    for (int c : columns)
        if (c >= 0 && c < kProcessColumnCount && std::find(chosen.begin(), chosen.end(), c) == chosen.end())
            chosen.push_back(c);
    if (std::find(chosen.begin(), chosen.end(), kNameColumn) == chosen.end())
        chosen.insert(chosen.begin() + (chosen.empty() || chosen[0] != kIconColumn ? 0 : 1), kNameColumn);
    const std::map<int, int> before = shown_.empty() ? std::map<int, int>{} : ShownWidths();
    Freeze();
    DeleteAllColumns();
    shown_ = chosen;
    for (const auto& [column, width] : widths)
        if (width > 0) widths_[column] = width;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const int c = shown_[i];
        InsertColumn(static_cast<long>(i), ProcessColumnHeader(c),
                     IsNumericColumn(c) ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT);
        if (auto kept = widths_.find(c); kept != widths_.end())
            SetColumnWidth(static_cast<int>(i), kept->second);
        else if (auto was = before.find(c); was != before.end())
            SetColumnWidth(static_cast<int>(i), was->second);
    }
    ShowSortArrow();
    Thaw();
}

std::map<int, int> ProcessListCtrl::ShownWidths() const {
    std::map<int, int> widths;
    for (std::size_t i = 0; i < shown_.size(); ++i) widths[shown_[i]] = GetColumnWidth(static_cast<int>(i));
    return widths;
}

int ProcessListCtrl::LogicalColumn(long displayColumn) const {
    if (displayColumn < 0 || displayColumn >= static_cast<long>(shown_.size())) return -1;
    return shown_[static_cast<std::size_t>(displayColumn)];
}

int ProcessListCtrl::DisplayColumn(int column) const {
    const auto at = std::find(shown_.begin(), shown_.end(), column);
    return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
}

void ProcessListCtrl::KeepHeaderInLine() {
    // A sideways wheel or touchpad scrolls the rows by a path that leaves a
    // header drawn by the toolkit where it was; it is drawn again over the
    // columns where they are now. A native header has no child window and
    // follows by itself.
    const int scroll = GetScrollPos(wxHORIZONTAL);
    if (scroll == headerScroll_) return;
    headerScroll_ = scroll;
    for (wxWindow* child : GetChildren()) child->Refresh();
}

void ProcessListCtrl::MarkRows(const std::function<bool(const ProcessRow&)>& isMarked) {
    for (ProcessRow& row : rows_) row.marked = isMarked(row);
    Refresh();
}

void ProcessListCtrl::SetRows(std::vector<ProcessRow> rows) {
    // Unselect first: a virtual list keeps selection by position.
    SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    rows_ = std::move(rows);
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    sortColumn_ = -1;
    ShowSortArrow();
    SetItemCount(static_cast<long>(order_.size()));
    Refresh();
}

void ProcessListCtrl::UpdateRows(std::vector<ProcessRow> rows) {
    std::set<Instance> selected;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (item < RowCount()) selected.insert(InstanceOf(Row(item)));
    const long focusItem = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const bool hadFocus = focusItem >= 0 && focusItem < RowCount();
    const Instance focused = hadFocus ? InstanceOf(Row(focusItem)) : Instance{};

    rows_ = std::move(rows);
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    ApplySort();
    if (GetItemCount() != RowCount()) SetItemCount(static_cast<long>(order_.size()));

    // Only rows whose state differs are told, so the owner hears of a change
    // of the selection only when it changed.
    for (long item = 0; item < RowCount(); ++item) {
        const Instance instance = InstanceOf(Row(item));
        long want = selected.count(instance) != 0 ? wxLIST_STATE_SELECTED : 0;
        if (hadFocus && instance == focused) want |= wxLIST_STATE_FOCUSED;
        const long have = GetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (have != want) SetItemState(item, want, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // The visible rows only: the rest is drawn when it is scrolled to.
    const long top = GetTopItem();
    const long last = std::min<long>(RowCount() - 1, top + GetCountPerPage() + 1);
    if (top >= 0 && last >= top) RefreshItems(top, last);
}

void ProcessListCtrl::ApplySort() {
    if (sortColumn_ < 0) return;
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const int order = CompareRows(sortColumn_, rows_[a], rows_[b]);
        return ascending_ ? order < 0 : order > 0;
    });
}

void ProcessListCtrl::ShowSortArrow() {
    const int display = sortColumn_ >= 0 ? DisplayColumn(sortColumn_) : -1;
    if (display < 0)
        RemoveSortIndicator();
    else
        ShowSortIndicator(display, ascending_);
}

void ProcessListCtrl::SortRows(int column, bool ascending) {
    if (column < 0 || column >= kProcessColumnCount) return;
    std::vector<std::size_t> selected;
    long focused = -1;
    const long focusItem = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focusItem >= 0 && focusItem < RowCount()) focused = static_cast<long>(order_[static_cast<std::size_t>(focusItem)]);
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (item < RowCount()) selected.push_back(order_[static_cast<std::size_t>(item)]);

    sortColumn_ = column;
    ascending_ = ascending;
    ApplySort();
    ShowSortArrow();

    if (!selected.empty() || focused >= 0) {
        std::vector<long> positionOf(rows_.size());
        for (std::size_t pos = 0; pos < order_.size(); ++pos) positionOf[order_[pos]] = static_cast<long>(pos);
        SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        for (std::size_t row : selected) SetItemState(positionOf[row], wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        if (focused >= 0)
            SetItemState(positionOf[static_cast<std::size_t>(focused)], wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    }
    Refresh();
}

void ProcessListCtrl::SizeColumnsToContent() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // Texts repeat (owners, bitness, many instances of one program): each
    // distinct text is measured once.
    std::unordered_map<std::string, int> widths;
    auto widthOf = [&](const std::string& text) {
        auto [it, inserted] = widths.try_emplace(text, 0);
        if (inserted) it->second = dc.GetTextExtent(ToWx(text)).x;
        return it->second;
    };
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const int c = shown_[i];
        if (widths_.count(c) != 0) continue;  // the user's width stays
        int content = c == kIconColumn ? kProcessIconSize : 0;
        if (c != kIconColumn)
            for (const ProcessRow& row : rows_) content = std::max(content, widthOf(ShownText(row, c)));
        const int header = dc.GetTextExtent(ProcessColumnHeader(c)).x + kHeaderPadding;
        SetColumnWidth(static_cast<int>(i), std::max(content + kCellPadding, header));
    }
}

int ProcessListCtrl::HeightForRows(int rows) const {
    // A row as the control draws it; before the first fill, as tall as its
    // small icon or a line of text with the room the control leaves around it.
    int rowHeight = GetCharHeight() + 6;
    int iconWidth = 0, iconHeight = 0;
    if (wxImageList* icons = GetImageList(wxIMAGE_LIST_SMALL); icons != nullptr && icons->GetSize(0, iconWidth, iconHeight))
        rowHeight = std::max(rowHeight, iconHeight + 2);
    wxRect item;
    if (GetItemCount() > 0 && const_cast<ProcessListCtrl*>(this)->GetItemRect(0, item)) rowHeight = item.height;
    // The header as drawn, or as the first row's place below it says (a
    // native header), whichever is taller.
    auto* self = const_cast<ProcessListCtrl*>(this);
    int header = wxRendererNative::Get().GetHeaderButtonHeight(self);
    if (GetItemCount() > 0 && self->GetItemRect(GetTopItem(), item)) header = std::max(header, item.y);
    // Columns wider than the list bring a sideways scroll bar that may take
    // a row's room.
    int columns = 0;
    for (int c = 0; c < GetColumnCount(); ++c) columns += GetColumnWidth(c);
    const int scrollBar = columns > GetClientSize().x ? std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this), 0) : 0;
    const int border = std::max(GetSize().y - GetClientSize().y, 0);
    return header + rows * rowHeight + scrollBar + border + 2;
}

wxString ProcessListCtrl::OnGetItemText(long item, long column) const {
    const int c = LogicalColumn(column);
    if (item < 0 || item >= RowCount() || c < 0) return {};
    return ToWx(ShownText(Row(item), c));
}

std::string ProcessListCtrl::ShownText(const ProcessRow& row, int column) {
    return ShownCell(row, column);
}

int ProcessListCtrl::OnGetItemImage(long item) const {
    return item >= 0 && item < RowCount() ? Row(item).image : -1;
}

wxItemAttr* ProcessListCtrl::OnGetItemAttr(long item) const {
    if (item < 0 || item >= RowCount()) return nullptr;
    const ProcessRow& row = Row(item);
    if (!row.marked && !row.refused && row.change == RowChange::None) return nullptr;
    attr_ = wxItemAttr();
    // A process of a listed name: dark red and bold, seen at a glance and
    // readable on the selection too.
    if (row.marked) {
        attr_.SetTextColour(wxColour(170, 20, 20));
        attr_.SetFont(GetFont().Bold());
    } else if (row.refused) {
        attr_.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    }
    // Pale backgrounds keep every text colour readable.
    if (row.change == RowChange::Added) attr_.SetBackgroundColour(wxColour(200, 240, 200));
    if (row.change == RowChange::Ended) attr_.SetBackgroundColour(wxColour(250, 205, 205));
    return &attr_;
}

int ProcessListCtrl::OnGetItemColumnImage(long item, long column) const {
    return LogicalColumn(column) == kIconColumn ? OnGetItemImage(item) : -1;
}

}  // namespace qr
