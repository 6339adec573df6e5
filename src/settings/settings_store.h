#pragma once
// The program's persistent settings: named string and 32-bit values under
// one per-user key. Each call opens the key, does one read or write and
// closes it again; nothing is cached. The key is made by installation only,
// so where it is missing every read and every write fails.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings_key.h"
#include "platform/system_facts.h"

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

// Whether the user is to hear that a write failed: not where the key does
// not exist (nothing installed), where every setting is lost alike and by
// design, but wherever an existing key could not be written.
bool SettingLossToTell(const platform::SettingsKey& settingsKey, const platform::Status& stored);

// The user's text for a setting that could not be stored, with the
// system's reason (a read-only or misplaced key file, a missing key).
std::string SettingNotStoredText(platform::SystemFacts& facts, const std::string& name,
                                 const platform::Status& failed);

}  // namespace qr
