#include "app/settings_store.h"

#include <algorithm>
#include <cstring>

namespace qr {

int ReadString(platform::Platform& platform, const std::string& key, const std::string& name, std::string& out) {
    auto value = platform.readSetting(key, name, kSettingBufferBytes);
    if (!value) return value.error();
    // The stored bytes end with the string's terminating zero; the value's
    // type is not checked, so a plain string reads like an expandable one.
    const std::string& bytes = value->bytes;
    out.assign(bytes, 0, bytes.empty() ? 0 : bytes.size() - 1);
    return 0;
}

int ReadDword(platform::Platform& platform, const std::string& key, const std::string& name, std::uint32_t& out) {
    auto value = platform.readSetting(key, name, sizeof(std::uint32_t));
    if (!value) return value.error();
    // Like a registry query into a 4-byte variable: the bytes that came back
    // overwrite the variable from its start, whatever the value's type.
    const std::string& bytes = value->bytes;
    std::memcpy(&out, bytes.data(), std::min(bytes.size(), sizeof(std::uint32_t)));
    return 0;
}

int WriteString(platform::Platform& platform, const std::string& key, const std::string& name,
                const std::string& text, std::uint32_t type) {
    // The value is the text up to its first zero, stored with the zero.
    const std::size_t length = std::strlen(text.c_str());
    if (length + 1 > kSettingBufferBytes) return platform.moreDataError();
    platform::SettingValue value;
    value.type = type;
    value.bytes.assign(text.c_str(), length + 1);
    return platform.writeSetting(key, name, value).error;
}

int WriteDword(platform::Platform& platform, const std::string& key, const std::string& name, std::uint32_t value,
               std::uint32_t type) {
    platform::SettingValue stored;
    stored.type = type;
    stored.bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
    return platform.writeSetting(key, name, stored).error;
}

int ReadString(const std::string& key, const std::string& name, std::string& out) {
    return ReadString(platform::SystemPlatform(), key, name, out);
}

int ReadDword(const std::string& key, const std::string& name, std::uint32_t& out) {
    return ReadDword(platform::SystemPlatform(), key, name, out);
}

int WriteString(const std::string& key, const std::string& name, const std::string& text, std::uint32_t type) {
    return WriteString(platform::SystemPlatform(), key, name, text, type);
}

int WriteDword(const std::string& key, const std::string& name, std::uint32_t value, std::uint32_t type) {
    return WriteDword(platform::SystemPlatform(), key, name, value, type);
}

}  // namespace qr
