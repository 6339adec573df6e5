#pragma once
// The settings key role: named values under one per-user key.

#include <cstddef>
#include <string>

#include "platform/result.h"

namespace qr::platform {

// What a stored value holds.
enum class ValueKind {
    Text,            // a string
    ExpandableText,  // a string that may name environment variables
    Number,          // a 32-bit number
};

// A stored setting: its kind and its raw bytes (a string value's bytes
// include the terminating zero).
struct SettingValue {
    ValueKind kind = ValueKind::Text;
    std::string bytes;
};

class SettingsKey {
public:
    virtual ~SettingsKey() = default;

    // key is the path below the current user's root, with backslashes
    // ("Software\\Velmor\\Velmor Quietreaper\\Parameters"). maxBytes is the
    // caller's buffer; a longer value fails with the system's "more data"
    // code, and a write of a longer one is refused with it.
    virtual Result<SettingValue> readSetting(const std::string& key, const std::string& name,
                                             std::size_t maxBytes) = 0;
    virtual Status writeSetting(const std::string& key, const std::string& name, const SettingValue& value,
                                std::size_t maxBytes) = 0;
    // Installation only: the key is never created by the program itself.
    virtual Status createSettingsKey(const std::string& key) = 0;
    // Whether a failed read or write failed because the key itself does not
    // exist (nothing installed), as against a key that cannot be written.
    virtual bool isMissingKey(const Status& failed) const = 0;
};

}  // namespace qr::platform
