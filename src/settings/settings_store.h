#pragma once
// The program's persistent settings: named string and 32-bit values under
// one per-user key. Each call opens the key, does one read or write and
// closes it again; nothing is cached. The key is made by installation only,
// so where it is missing every read and every write fails.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings_key.h"

namespace qr {

inline constexpr const char* kSettingsKey = "Software\\Velmor\\Velmor Quietreaper\\Parameters";

// Room for one string value, its terminating zero included: 499 characters.
inline constexpr std::size_t kSettingBufferBytes = 500;

class SettingsStore {
public:
    explicit SettingsStore(platform::SettingsKey& settingsKey, std::string key = kSettingsKey)
        : settingsKey_(settingsKey), key_(std::move(key)) {}

    // A failed read leaves out unchanged, so callers set their default
    // first; the status carries the system's error code.
    platform::Status ReadString(const std::string& name, std::string& out) const;
    platform::Status ReadDword(const std::string& name, std::uint32_t& out) const;
    // A text that does not fit the 500-byte buffer is refused (the system's
    // "more data" code) and the stored value stays as it was.
    platform::Status WriteString(const std::string& name, const std::string& text, platform::ValueKind kind);
    platform::Status WriteDword(const std::string& name, std::uint32_t value, platform::ValueKind kind);

    platform::SettingsKey& settingsKey() const { return settingsKey_; }

private:
    platform::SettingsKey& settingsKey_;
    std::string key_;
};

}  // namespace qr
