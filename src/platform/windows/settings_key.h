#pragma once
// The settings key as a registry key below HKEY_CURRENT_USER.

#include "platform/settings_key.h"

namespace qr::platform::windows_impl {

class WindowsSettingsKey final : public SettingsKey {
public:
    Result<SettingValue> readSetting(const std::string& key, const std::string& name, std::size_t maxBytes) override;
    Status writeSetting(const std::string& key, const std::string& name, const SettingValue& value,
                        std::size_t maxBytes) override;
    Status createSettingsKey(const std::string& key) override;
    bool isMissingKey(const Status& failed) const override;
};

}  // namespace qr::platform::windows_impl
