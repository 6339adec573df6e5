#include "view/column_choice.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "settings/settings_store.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view/list_columns_setting.h"

namespace qr {

namespace {

// Ids of the header menu's items, one per column.
constexpr int kColumnMenuFirstId = wxID_HIGHEST + 700;

}  // namespace

ColumnChoice::ColumnChoice(ProcessListCtrl& list, std::function<SettingsStore*()> settings)
    : list_(list), settings_(std::move(settings)) {}

void ColumnChoice::Load() {
    ListColumns columns = DefaultListColumns();
    if (SettingsStore* settings = settings_()) {
        std::string text;
        if (settings->ReadString(kListColumnsSetting, text)) columns = ParseListColumns(text);
    }
    list_.SetShownColumns(columns.shown, columns.widths);
}

void ColumnChoice::Save() {
    SettingsStore* settings = settings_();
    if (settings == nullptr) return;
    ListColumns columns;
    columns.shown = list_.ShownColumns();
    // Only the widths the user set are kept; the others follow the content.
    const std::map<int, int> now = list_.ShownWidths();
    for (int column : columns.shown)
        if (list_.HasUserWidth(column)) columns.widths[column] = now.at(column);
    static_cast<void>(settings->WriteString(kListColumnsSetting, FormatListColumns(columns), platform::ValueKind::Text));
}

void ColumnChoice::Toggle(int column) {
    if (column < 0 || column >= kProcessColumnCount || column == kNameColumn) return;
    std::vector<int> shown = list_.ShownColumns();
    const auto at = std::find(shown.begin(), shown.end(), column);
    if (at != shown.end()) {
        shown.erase(at);
    } else {
        // A column comes back at its place in the standard order.
        auto before = std::find_if(shown.begin(), shown.end(), [column](int c) { return c > column; });
        shown.insert(before, column);
    }
    list_.SetShownColumns(shown);
    list_.SizeColumnsToContent();
    Save();
}

std::unique_ptr<wxMenu> ColumnChoice::BuildMenu() const {
    auto menu = std::make_unique<wxMenu>();
    for (int column = 0; column < kProcessColumnCount; ++column) {
        wxMenuItem* item = menu->AppendCheckItem(kColumnMenuFirstId + column, ProcessColumnHeader(column));
        item->Check(list_.DisplayColumn(column) >= 0);
        if (column == kNameColumn) item->Enable(false);  // every row needs its name
    }
    return menu;
}

void ColumnChoice::ShowMenu(wxWindow& window) {
    std::unique_ptr<wxMenu> menu = BuildMenu();
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { Toggle(e.GetId() - kColumnMenuFirstId); });
    window.PopupMenu(menu.get());
}

void ColumnChoice::KeepDraggedWidth(int column) {
    const int display = list_.DisplayColumn(column);
    if (display < 0) return;
    list_.KeepWidth(column, list_.GetColumnWidth(display));
    Save();
}

}  // namespace qr
