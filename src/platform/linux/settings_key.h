#pragma once
// The settings key as one typed key file below the user's configuration
// folder. Reads see a whole file (writes replace it by rename); writers take
// a lock on the key's folder around read-modify-write, so two programs that
// write different values both keep theirs.

#include <cerrno>
#include <string>

#include "platform/settings_key.h"

namespace qr::platform::linux_impl {

// "Software\Velmor\Velmor Quietreaper\Parameters" ->
// $XDG_CONFIG_HOME (default ~/.config)/Velmor/Velmor Quietreaper/Parameters.
// EINVAL for a key with an empty, "." or ".." part or a '/' in a part.
Result<std::string> keyFilePath(const std::string& key);

// ENOENT when the key file is missing or has no such value; kMoreDataError
// when the value's bytes exceed maxBytes.
Result<SettingValue> readKeyFileValue(const std::string& path, const std::string& name, std::size_t maxBytes);
// Fails with ENOENT when the key file is missing: writing never creates it.
Status writeKeyFileValue(const std::string& path, const std::string& name, const SettingValue& value);
// Makes the key's folders and an empty key file when they are missing.
Status createKeyFile(const std::string& path);

// A value longer than the caller's buffer.
inline constexpr int kMoreDataError = 90;  // EMSGSIZE on Linux

// mkdir -p.
Status createFolders(const std::string& path);

class LinuxSettingsKey final : public SettingsKey {
public:
    Result<SettingValue> readSetting(const std::string& key, const std::string& name, std::size_t maxBytes) override;
    Status writeSetting(const std::string& key, const std::string& name, const SettingValue& value,
                        std::size_t maxBytes) override;
    Status createSettingsKey(const std::string& key) override;
    bool isMissingKey(const Status& failed) const override { return failed.error == ENOENT; }
};

}  // namespace qr::platform::linux_impl
