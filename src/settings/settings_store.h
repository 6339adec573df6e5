#pragma once
// The program's persistent settings: named string and 32-bit values under
// one per-user key. Each call opens the key, does one read or write and
// closes it again; nothing is cached. The key is made by installation only,
// so where it is missing every read and every write fails.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qr {

inline constexpr const char* kSettingsKey = "Software\\Velmor\\Velmor Quietreaper\\Parameters";

// Room for one string value, its terminating zero included: 499 characters.
inline constexpr std::size_t kSettingBufferBytes = 500;

class SettingsStore {
public:
    explicit SettingsStore(platform::Platform& platform, std::string key = kSettingsKey)
        : platform_(platform), key_(std::move(key)) {}

    // A failed read leaves out unchanged, so callers set their default
    // first; the status carries the system's error code.
    platform::Status ReadString(const std::string& name, std::string& out) const;
    platform::Status ReadDword(const std::string& name, std::uint32_t& out) const;
    // A text that does not fit the 500-byte buffer is refused (the platform's
    // "more data" code) and the stored value stays as it was.
    platform::Status WriteString(const std::string& name, const std::string& text, std::uint32_t type);
    platform::Status WriteDword(const std::string& name, std::uint32_t value, std::uint32_t type);

    platform::Platform& platform() const { return platform_; }

private:
    platform::Platform& platform_;
    std::string key_;
};

// Whether the user is to hear that a write failed: not where the key does
// not exist (nothing installed), where every setting is lost alike and by
// design, but wherever an existing key could not be written.
bool SettingLossToTell(platform::Platform& platform, const platform::Status& stored);

// The user's text for a setting that could not be stored, with the
// system's reason (a read-only or misplaced key file, a missing key).
std::string SettingNotStoredText(platform::Platform& platform, const std::string& name,
                                 const platform::Status& failed);

}  // namespace qr
