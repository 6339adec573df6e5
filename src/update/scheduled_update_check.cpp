#include "update/scheduled_update_check.h"

#include "settings/settings_store.h"
#include "update/update_check_runner.h"

namespace qr {

ScheduledUpdateCheck::ScheduledUpdateCheck(SettingsStore& settings, platform::SystemFacts& facts,
                                           platform::HttpClient& http, std::string webHost, Post post,
                                           CUpdateCheck::Clock clock)
    : settings_(settings), facts_(facts), post_(std::move(post)), check_(settings, http, std::move(webHost), std::move(clock)) {}

ScheduledUpdateCheck::~ScheduledUpdateCheck() = default;

void ScheduledUpdateCheck::Start(std::function<void()> onNewVersion, std::function<void(const std::string&)> tell) {
    if (running_ || !check_.Begin(false)) return;
    running_ = true;
    runner_ = std::make_unique<UpdateCheckRunner>(
        check_, [this, onNewVersion = std::move(onNewVersion), tell = std::move(tell)] {
            post_([this, onNewVersion, tell] { Finished(onNewVersion, tell); });
        });
}

void ScheduledUpdateCheck::Finished(const std::function<void()>& onNewVersion,
                                    const std::function<void(const std::string&)>& tell) {
    // The fetch has ended, so the thread is about to end: joining is short.
    runner_.reset();
    check_.Finish();
    running_ = false;
    // Not stored: the next start checks again rather than a week later.
    if (const platform::Status& stored = check_.timeStored(); SettingLossToTell(settings_.settingsKey(), stored) && tell)
        tell(SettingNotStoredText(facts_, kLastCheckTimeSetting, stored));
    if (check_.status() == UpdateStatus::NewVersionAvailable && onNewVersion) onNewVersion();
}

platform::Status ScheduledUpdateCheck::StoreNoUpdateCheck(bool off) {
    return settings_.WriteDword(kNoUpdateCheckSetting, off ? 1 : 0, platform::ValueKind::Number);
}

}  // namespace qr
