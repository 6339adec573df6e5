#include "ui/process_list_ctrl.h"

#include <algorithm>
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

const char* const kHeaders[kProcessColumnCount] = {"Icon", "Process Name", "Process Id",
                                                    "Bitness", "Process Owner", "Path"};

}  // namespace

ProcessListCtrl::ProcessListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN | wxWANTS_CHARS) {
    for (int c = 0; c < kProcessColumnCount; ++c) InsertColumn(c, kHeaders[c], wxLIST_FORMAT_LEFT);
    // Dark red and bold: seen at a glance, readable on the selection too.
    markAttr_.SetTextColour(wxColour(170, 20, 20));
    markAttr_.SetFont(GetFont().Bold());
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        KeepHeaderInLine();
    });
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
    SetItemCount(static_cast<long>(order_.size()));
    Refresh();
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

    const auto c = static_cast<std::size_t>(column);
    // By what the list shows: a suspended row's name with its mark (made
    // only for the rows that have one).
    const bool marks = column == kNameColumn;
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const ProcessRow& first = rows_[a];
        const ProcessRow& second = rows_[b];
        const int order = marks && (first.suspended || second.suspended)
                              ? CompareColumnTexts(column, ShownText(first, column), ShownText(second, column))
                              : CompareColumnTexts(column, first.texts[c], second.texts[c]);
        return ascending ? order < 0 : order > 0;
    });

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
    for (int c = 0; c < kProcessColumnCount; ++c) {
        int content = c == kIconColumn ? kProcessIconSize : 0;
        if (c != kIconColumn)
            for (const ProcessRow& row : rows_) content = std::max(content, widthOf(ShownText(row, c)));
        const int header = dc.GetTextExtent(kHeaders[c]).x + kHeaderPadding;
        SetColumnWidth(c, std::max(content + kCellPadding, header));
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
    if (item < 0 || item >= RowCount() || column < 0 || column >= kProcessColumnCount) return {};
    return ToWx(ShownText(Row(item), static_cast<int>(column)));
}

std::string ProcessListCtrl::ShownText(const ProcessRow& row, int column) {
    const std::string& text = row.texts[static_cast<std::size_t>(column)];
    return column == kNameColumn && row.suspended ? text + kSuspendedMark : text;
}

int ProcessListCtrl::OnGetItemImage(long item) const {
    return item >= 0 && item < RowCount() ? Row(item).image : -1;
}

wxItemAttr* ProcessListCtrl::OnGetItemAttr(long item) const {
    return item >= 0 && item < RowCount() && Row(item).marked ? &markAttr_ : nullptr;
}

int ProcessListCtrl::OnGetItemColumnImage(long item, long column) const {
    return column == kIconColumn ? OnGetItemImage(item) : -1;
}

}  // namespace qr
