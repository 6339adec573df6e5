// The view's ways to find a process: the filter field over the list and
// the process tree, kept in the settings.
#include <wx/textctrl.h>

#include "settings/settings_store.h"
#include "ui/process_list_ctrl.h"
#include "view/list_columns_setting.h"
#include "view/process_filter_field.h"
#include "view/quietreaper_view.h"
#include "view/view_host.h"
#include "view/view_layout.h"

namespace qr {

void CQuietreaperView::CreateFilterField() {
    filter_ = new ProcessFilterField(this, kFilterFieldId, [this](const std::string& text) { ApplyFilter(text); });
}

void CQuietreaperView::ApplyFilter(const std::string& text) {
    list_->SetFilter(text);
    ShowProcessCount();
    // The selection may have lost rows that no longer show.
    RequestDetailsUpdate();
}

void CQuietreaperView::FocusFilter() {
    filter_->SetFocus();
    filter_->SelectAll();
}

void CQuietreaperView::ClearFilter() { filter_->ClearFilter(); }

void CQuietreaperView::ShowProcessCount() {
    const int running = list_->RunningCount();
    const wxString text = list_->IsFiltering() ? wxString::Format("%d of %d", list_->MatchCount(), running)
                                               : wxString::Format("%d", running);
    countEdit_->ChangeValue(text);
}

void CQuietreaperView::SetProcessTree(bool on) {
    list_->SetTree(on);
    if (SettingsStore* settings = host_.Settings())
        static_cast<void>(settings->WriteDword(kProcessTreeSetting, on ? 1 : 0, platform::ValueKind::Number));
}

bool CQuietreaperView::IsProcessTree() const { return list_->IsTree(); }

void CQuietreaperView::LoadTreeSetting() {
    std::uint32_t tree = 0;
    SettingsStore* settings = host_.Settings();
    if (settings != nullptr && settings->ReadDword(kProcessTreeSetting, tree)) list_->SetTree(tree != 0);
}

}  // namespace qr
