#include "view/update_speed.h"

#include "settings/settings_store.h"

namespace qr {

UpdateSpeed::UpdateSpeed(std::function<SettingsStore*()> settings, std::function<void()> tick)
    : settings_(std::move(settings)), timer_(std::move(tick)) {}

void UpdateSpeed::Load() {
    if (SettingsStore* settings = settings_()) {
        std::uint32_t interval = kDefaultRefreshMs;
        if (!settings->ReadDword(kRefreshIntervalSetting, interval)) interval = kDefaultRefreshMs;
        milliseconds_ = interval;
    }
    if (milliseconds_ != 0) resumeMs_ = milliseconds_;
    Restart();
}

void UpdateSpeed::Set(std::uint32_t milliseconds) {
    milliseconds_ = milliseconds;
    if (milliseconds != 0) resumeMs_ = milliseconds;
    if (SettingsStore* settings = settings_())
        static_cast<void>(settings->WriteDword(kRefreshIntervalSetting, milliseconds, platform::ValueKind::Number));
    Restart();
}

void UpdateSpeed::Restart() {
    timer_.Stop();
    if (milliseconds_ != 0) timer_.Start(static_cast<int>(milliseconds_));
}

}  // namespace qr
