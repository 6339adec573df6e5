#include "update/scheduled_update_check.h"

#include "settings/settings_store.h"
#include "update/update_check_runner.h"

namespace qr {

ScheduledUpdateCheck::ScheduledUpdateCheck(SettingsStore& settings, platform::HttpClient& http, std::string webHost,
                                           Post post, CUpdateCheck::Clock clock)
    : settings_(settings), post_(std::move(post)), check_(settings, http, std::move(webHost), std::move(clock)) {}

ScheduledUpdateCheck::~ScheduledUpdateCheck() = default;

void ScheduledUpdateCheck::Start(std::function<void()> onNewVersion) {
    if (running_ || !check_.Begin(false)) return;
    running_ = true;
    runner_ = std::make_unique<UpdateCheckRunner>(check_, [this, onNewVersion = std::move(onNewVersion)] {
        post_([this, onNewVersion] { Finished(onNewVersion); });
    });
}

void ScheduledUpdateCheck::Finished(const std::function<void()>& onNewVersion) {
    // The fetch has ended, so the thread is about to end: joining is short.
    runner_.reset();
    check_.Finish();
    running_ = false;
    if (check_.status() == UpdateStatus::NewVersionAvailable && onNewVersion) onNewVersion();
}

void ScheduledUpdateCheck::StoreNoUpdateCheck(bool off) {
    settings_.WriteDword(kNoUpdateCheckSetting, off ? 1 : 0, platform::ValueKind::Number);
}

}  // namespace qr
