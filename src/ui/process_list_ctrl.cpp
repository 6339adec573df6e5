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

// Room the control keeps around a cell's text and beside a header's text.
constexpr int kCellPadding = 12;
constexpr int kHeaderPadding = 20;

using Instance = ProcessRowModel::Instance;

// Before a name in the tree: per level, and the expanders open and closed
// (a leaf has blanks as wide as about an expander).
constexpr const char* kTreeIndent = "    ";
constexpr const char* kOpenExpander = "\u25BE ";
constexpr const char* kClosedExpander = "\u25B8 ";
constexpr const char* kNoExpander = "    ";

}  // namespace

ProcessListCtrl::ProcessListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN | wxWANTS_CHARS) {
    SetShownColumns({kIconColumn, kNameColumn, kIdColumn, kBitnessColumn, kOwnerColumn, kPathColumn});
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        KeepHeaderInLine();
    });
    // The toolkit's own list gets the mouse on the window under its rows,
    // the system's list on itself.
    Bind(wxEVT_LEFT_DOWN, &ProcessListCtrl::OnMouseDown, this);
    for (wxWindow* child : GetChildren()) child->Bind(wxEVT_LEFT_DOWN, &ProcessListCtrl::OnMouseDown, this);
    Bind(wxEVT_CHAR_HOOK, &ProcessListCtrl::OnCharHook, this);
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
    for (ProcessRow& row : model_.MutableRows()) row.marked = isMarked(row);
    Refresh();
}

void ProcessListCtrl::SetRows(std::vector<ProcessRow> rows) {
    // Unselect first: a virtual list keeps selection by position.
    SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    model_.SetSort(-1, true);
    model_.SetRows(std::move(rows));
    ShowSortArrow();
    SetItemCount(static_cast<long>(RowCount()));
    if (IsTree()) FitNameColumnToTree();
    Refresh();
}

void ProcessListCtrl::Relayout(const std::function<void()>& change, bool showFocused) {
    std::set<Instance> selected;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (item < RowCount()) selected.insert(ProcessRowModel::InstanceOf(Row(item)));
    const long focusItem = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const bool hadFocus = focusItem >= 0 && focusItem < RowCount();
    const Instance focused = hadFocus ? ProcessRowModel::InstanceOf(Row(focusItem)) : Instance{};

    change();
    if (GetItemCount() != RowCount()) SetItemCount(static_cast<long>(RowCount()));

    // Only rows whose state differs are told, so the owner hears of a change
    // of the selection only when it changed.
    long focusedNow = -1;
    for (long item = 0; item < RowCount(); ++item) {
        const Instance instance = ProcessRowModel::InstanceOf(Row(item));
        long want = selected.count(instance) != 0 ? wxLIST_STATE_SELECTED : 0;
        if (hadFocus && instance == focused) {
            want |= wxLIST_STATE_FOCUSED;
            focusedNow = item;
        }
        const long have = GetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (have != want) SetItemState(item, want, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    if (showFocused && focusedNow >= 0) EnsureVisible(focusedNow);
}

void ProcessListCtrl::UpdateRows(std::vector<ProcessRow> rows) {
    Relayout([&] { model_.SetRows(std::move(rows)); }, false);
    if (IsTree()) FitNameColumnToTree();
    // The visible rows only: the rest is drawn when it is scrolled to.
    const long top = GetTopItem();
    const long last = std::min<long>(RowCount() - 1, top + GetCountPerPage() + 1);
    if (top >= 0 && last >= top) RefreshItems(top, last);
}

void ProcessListCtrl::SetFilter(const std::string& text) {
    if (text == model_.Filter()) return;
    Relayout([&] { model_.SetFilter(text); }, true);
    if (IsTree()) FitNameColumnToTree();
    Refresh();
}

void ProcessListCtrl::SetTree(bool on) {
    if (on == IsTree()) return;
    Relayout([&] { model_.SetTree(on); }, true);
    FitNameColumnToTree();
    Refresh();
}

int ProcessListCtrl::DepthOf(long item) const {
    return item >= 0 && item < RowCount() ? model_.DepthAt(static_cast<std::size_t>(item)) : 0;
}

ProcessRowModel::Expander ProcessListCtrl::ExpanderOf(long item) const {
    return item >= 0 && item < RowCount() ? model_.ExpanderAt(static_cast<std::size_t>(item))
                                          : ProcessRowModel::Expander::None;
}

bool ProcessListCtrl::SetExpanded(long item, bool expanded) {
    if (ExpanderOf(item) == ProcessRowModel::Expander::None) return false;
    bool changed = false;
    Relayout([&] { changed = model_.SetExpanded(static_cast<std::size_t>(item), expanded); }, false);
    if (changed) Refresh();
    return changed;
}

long ProcessListCtrl::RevealProcess(std::uint32_t processId) {
    const std::vector<ProcessRow>& rows = model_.Rows();
    std::size_t found = ProcessRowModel::kNone;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].processId == processId && rows[i].change != RowChange::Ended) found = i;
    if (found == ProcessRowModel::kNone) return -1;
    if (IsTree()) {
        bool opened = false;
        Relayout([&] { opened = model_.RevealRow(found); }, false);
        if (opened) Refresh();
    }
    for (long item = 0; item < RowCount(); ++item)
        if (model_.RowIndexAt(static_cast<std::size_t>(item)) == found) return item;
    return -1;
}

std::string ProcessListCtrl::TreePrefix(long item) const {
    std::string prefix;
    const int depth = DepthOf(item);
    for (int level = 0; level < depth; ++level) prefix += kTreeIndent;
    switch (ExpanderOf(item)) {
        case ProcessRowModel::Expander::Expanded: return prefix + kOpenExpander;
        case ProcessRowModel::Expander::Collapsed: return prefix + kClosedExpander;
        default: return prefix + kNoExpander;
    }
}

wxRect ProcessListCtrl::ExpanderRect(long item) {
    const int display = DisplayColumn(kNameColumn);
    if (!IsTree() || display < 0 || ExpanderOf(item) == ProcessRowModel::Expander::None) return {};
    wxRect row;
    if (!GetItemRect(item, row, wxLIST_RECT_BOUNDS)) return {};
    int x = row.x;
    for (int c = 0; c < display; ++c) x += GetColumnWidth(c);
    std::string indent;
    for (int level = 0; level < DepthOf(item); ++level) indent += kTreeIndent;
    const int before = indent.empty() ? 0 : GetTextExtent(ToWx(indent)).x;
    const int glyph = GetTextExtent(ToWx(indent + kOpenExpander)).x - before;
    // The text starts a little into its cell; the room is generous.
    return wxRect(x + before, row.y, kCellPadding / 2 + glyph + 4, row.height);
}

void ProcessListCtrl::OnMouseDown(wxMouseEvent& event) {
    event.Skip();
    if (!IsTree()) return;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window == nullptr) return;
    const wxPoint at = ScreenToClient(window->ClientToScreen(event.GetPosition()));
    const long top = std::max<long>(GetTopItem(), 0);
    const long last = std::min<long>(RowCount() - 1, top + GetCountPerPage() + 1);
    for (long item = top; item <= last; ++item) {
        if (!ExpanderRect(item).Contains(at)) continue;
        const bool open = ExpanderOf(item) == ProcessRowModel::Expander::Expanded;
        // Called back: the click selects the row first. The row is found
        // again by its process, should a refresh have come between.
        const Instance clicked = ProcessRowModel::InstanceOf(Row(item));
        CallAfter([this, clicked, open] {
            for (long now = 0; now < RowCount(); ++now)
                if (ProcessRowModel::InstanceOf(Row(now)) == clicked) {
                    SetExpanded(now, !open);
                    return;
                }
        });
        return;
    }
}

void ProcessListCtrl::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (IsTree() && !event.HasAnyModifiers() && (key == WXK_LEFT || key == WXK_RIGHT) && HandleTreeKey(key)) return;
    event.Skip();
}

bool ProcessListCtrl::HandleTreeKey(int key) {
    // The focused row when it is selected, else the first selected one.
    long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (item < 0 || GetItemState(item, wxLIST_STATE_SELECTED) == 0) {
        const long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (selected >= 0) item = selected;
    }
    if (item < 0 || item >= RowCount()) return false;
    const ProcessRowModel::Expander expander = ExpanderOf(item);
    if (key == WXK_RIGHT) {
        if (expander == ProcessRowModel::Expander::Collapsed) SetExpanded(item, true);
        else if (expander == ProcessRowModel::Expander::Expanded) SelectOnly(item + 1);
        return true;
    }
    if (expander == ProcessRowModel::Expander::Expanded) {
        SetExpanded(item, false);
        return true;
    }
    const std::size_t parent = model_.ParentAt(static_cast<std::size_t>(item));
    if (parent != ProcessRowModel::kNone) SelectOnly(static_cast<long>(parent));
    return true;
}

void ProcessListCtrl::SelectOnly(long item) {
    if (item < 0 || item >= RowCount()) return;
    SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(item);
}

void ProcessListCtrl::FitNameColumnToTree() {
    const int display = DisplayColumn(kNameColumn);
    if (display < 0 || HasUserWidth(kNameColumn)) return;
    int wanted = 0;
    if (IsTree()) {
        std::string widest;
        for (int level = 0; level < model_.MaxDepth(); ++level) widest += kTreeIndent;
        widest += kOpenExpander;
        wanted = GetTextExtent(ToWx(widest)).x;
    }
    if (wanted == treeWidth_) return;
    SetColumnWidth(display, std::max(GetColumnWidth(display) + wanted - treeWidth_, 1));
    treeWidth_ = wanted;
}

void ProcessListCtrl::ShowSortArrow() {
    const int display = SortColumn() >= 0 ? DisplayColumn(SortColumn()) : -1;
    if (display < 0)
        RemoveSortIndicator();
    else
        ShowSortIndicator(display, model_.Ascending());
}

void ProcessListCtrl::SortRows(int column, bool ascending) {
    if (column < 0 || column >= kProcessColumnCount) return;
    Relayout([&] { model_.SetSort(column, ascending); }, false);
    ShowSortArrow();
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
            for (const ProcessRow& row : model_.Rows()) content = std::max(content, widthOf(ShownText(row, c)));
        const int header = dc.GetTextExtent(ProcessColumnHeader(c)).x + kHeaderPadding;
        SetColumnWidth(static_cast<int>(i), std::max(content + kCellPadding, header));
    }
    treeWidth_ = 0;
    if (IsTree()) FitNameColumnToTree();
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
    if (c == kNameColumn && IsTree()) return ToWx(TreePrefix(item) + ShownText(Row(item), c));
    return ToWx(ShownText(Row(item), c));
}

std::string ProcessListCtrl::ShownText(const ProcessRow& row, int column) {
    return ShownCellText(row, column);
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
