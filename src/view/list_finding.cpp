#include "view/list_finding.h"

#include <cstdint>

#include "settings/settings_store.h"
#include "ui/process_list_ctrl.h"
#include "view/list_columns_setting.h"

namespace qr {

ListFinding::ListFinding(ProcessListCtrl& list, std::function<SettingsStore*()> settings,
                         std::function<void()> shownChanged)
    : list_(list), settings_(std::move(settings)), shownChanged_(std::move(shownChanged)) {}

void ListFinding::ApplyFilter(const std::string& text) {
    list_.SetFilter(text);
    if (shownChanged_) shownChanged_();
}

std::string ListFinding::CountText() const {
    const std::string running = std::to_string(list_.RunningCount());
    return list_.IsFiltering() ? std::to_string(list_.MatchCount()) + " of " + running : running;
}

void ListFinding::LoadTree() {
    std::uint32_t tree = 0;
    SettingsStore* settings = settings_();
    if (settings != nullptr && settings->ReadDword(kProcessTreeSetting, tree)) list_.SetTree(tree != 0);
}

void ListFinding::SetTree(bool on) {
    list_.SetTree(on);
    if (SettingsStore* settings = settings_())
        static_cast<void>(settings->WriteDword(kProcessTreeSetting, on ? 1 : 0, platform::ValueKind::Number));
}

bool ListFinding::Tree() const { return list_.IsTree(); }

}  // namespace qr
