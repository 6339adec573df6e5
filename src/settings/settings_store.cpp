#include "settings/settings_store.h"

#include <algorithm>
#include <cstring>

namespace qr {

platform::Status SettingsStore::ReadString(const std::string& name, std::string& out) const {
    auto value = settingsKey_.readSetting(key_, name, kSettingBufferBytes);
    if (!value) return platform::Status::Failure(value.error());
    // The stored bytes end with the string's terminating zero, unless the
    // value was written by hand without it: then every byte is text. The
    // value's type is not checked, so a plain string reads like an
    // expandable one.
    const std::string& bytes = value->bytes;
    const bool terminated = !bytes.empty() && bytes.back() == '\0';
    out.assign(bytes, 0, terminated ? bytes.size() - 1 : bytes.size());
    return platform::Status::Success();
}

platform::Status SettingsStore::ReadDword(const std::string& name, std::uint32_t& out) const {
    auto value = settingsKey_.readSetting(key_, name, sizeof(std::uint32_t));
    if (!value) return platform::Status::Failure(value.error());
    // Like a registry query into a 4-byte variable: the bytes that came back
    // overwrite the variable from its start, whatever the value's type.
    const std::string& bytes = value->bytes;
    std::memcpy(&out, bytes.data(), std::min(bytes.size(), sizeof(std::uint32_t)));
    return platform::Status::Success();
}

platform::Status SettingsStore::WriteString(const std::string& name, const std::string& text,
                                            platform::ValueKind kind) {
    // The value is the text up to its first zero, stored with the zero.
    const std::size_t length = std::strlen(text.c_str());
    platform::SettingValue value;
    value.kind = kind;
    value.bytes.assign(text.c_str(), length + 1);
    return settingsKey_.writeSetting(key_, name, value, kSettingBufferBytes);
}

platform::Status SettingsStore::WriteDword(const std::string& name, std::uint32_t value, platform::ValueKind kind) {
    platform::SettingValue stored;
    stored.kind = kind;
    stored.bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
    return settingsKey_.writeSetting(key_, name, stored, sizeof value);
}

bool SettingLossToTell(const platform::SettingsKey& settingsKey, const platform::Status& stored) {
    return !stored && !settingsKey.isMissingKey(stored);
}

std::string SettingNotStoredText(platform::SystemFacts& facts, const std::string& name,
                                 const platform::Status& failed) {
    const std::string reason = facts.errorText(failed.error);
    // A system's text may end in a line break, which has no place in a line.
    const std::size_t end = reason.find_last_not_of("\r\n ");
    return "Unable to Save Setting \"" + name + "\" - Reason: " +
           (end == std::string::npos ? std::string() : reason.substr(0, end + 1));
}

}  // namespace qr
