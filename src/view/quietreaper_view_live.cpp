// The view's live list: its timed refresh, its update speed and its
// columns, kept in the settings.
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "engine/process_engine.h"
#include "settings/settings_store.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view/ext_tab_ctrl.h"
#include "view/list_columns_setting.h"
#include "view/quietreaper_view.h"
#include "view/view_host.h"

namespace qr {

namespace {

// Ids of the header menu's items, one per column.
constexpr int kColumnMenuFirstId = wxID_HIGHEST + 700;

}  // namespace

void CQuietreaperView::LoadListSettings() {
    ListColumns columns = DefaultListColumns();
    SettingsStore* settings = host_.Settings();
    if (settings != nullptr) {
        std::string text;
        if (settings->ReadString(kListColumnsSetting, text)) columns = ParseListColumns(text);
        std::uint32_t interval = kDefaultRefreshMs;
        if (!settings->ReadDword(kRefreshIntervalSetting, interval)) interval = kDefaultRefreshMs;
        refreshMs_ = interval;
    }
    if (refreshMs_ != 0) resumeMs_ = refreshMs_;
    list_->SetShownColumns(columns.shown, columns.widths);
    RestartLiveTimer();
}

void CQuietreaperView::SaveListColumns() {
    SettingsStore* settings = host_.Settings();
    if (settings == nullptr) return;
    ListColumns columns;
    columns.shown = list_->ShownColumns();
    // Only the widths the user set are kept; the others follow the content.
    const std::map<int, int> now = list_->ShownWidths();
    for (int column : columns.shown)
        if (list_->HasUserWidth(column)) columns.widths[column] = now.at(column);
    static_cast<void>(settings->WriteString(kListColumnsSetting, FormatListColumns(columns), platform::ValueKind::Text));
}

void CQuietreaperView::SetRefreshInterval(std::uint32_t milliseconds) {
    refreshMs_ = milliseconds;
    if (milliseconds != 0) resumeMs_ = milliseconds;
    if (SettingsStore* settings = host_.Settings())
        static_cast<void>(settings->WriteDword(kRefreshIntervalSetting, milliseconds, platform::ValueKind::Number));
    RestartLiveTimer();
}

void CQuietreaperView::TogglePause() {
    SetRefreshInterval(refreshMs_ == 0 ? resumeMs_ : 0);
}

void CQuietreaperView::RestartLiveTimer() {
    liveTimer_.Stop();
    if (refreshMs_ != 0) liveTimer_.Start(static_cast<int>(refreshMs_));
}

void CQuietreaperView::OnLiveTick() {
    // The kill, a pass and the dialogs read the table while they work; the
    // first full refresh has not come yet either.
    if (!initialised_ || soonRefresh_.Pending() || kill_->Running() || scanning_->Busy() || dialogOpen_) return;
    if (!fill_->Tick()) return;
    ShowCount();
    // The selected process's data follows; other pages show what does not change.
    if (tabs_->GetCurrentTab() == kProcessDataTab) UpdateDetails();
}

std::unique_ptr<wxMenu> CQuietreaperView::BuildColumnMenu() const {
    auto menu = std::make_unique<wxMenu>();
    for (int column = 0; column < kProcessColumnCount; ++column) {
        wxMenuItem* item = menu->AppendCheckItem(kColumnMenuFirstId + column, ProcessColumnHeader(column));
        item->Check(list_->DisplayColumn(column) >= 0);
        if (column == kNameColumn) item->Enable(false);  // every row needs its name
    }
    return menu;
}

void CQuietreaperView::ToggleColumn(int column) {
    if (column < 0 || column >= kProcessColumnCount || column == kNameColumn) return;
    std::vector<int> shown = list_->ShownColumns();
    const auto at = std::find(shown.begin(), shown.end(), column);
    if (at != shown.end()) {
        shown.erase(at);
    } else {
        // A column comes back at its place in the standard order.
        auto before = std::find_if(shown.begin(), shown.end(), [column](int c) { return c > column; });
        shown.insert(before, column);
    }
    list_->SetShownColumns(shown);
    list_->SizeColumnsToContent();
    SaveListColumns();
}

void CQuietreaperView::OnColumnRightClick(wxListEvent&) {
    std::unique_ptr<wxMenu> menu = BuildColumnMenu();
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { ToggleColumn(e.GetId() - kColumnMenuFirstId); });
    PopupMenu(menu.get());
}

}  // namespace qr
