#include "platform/windows/settings_key.h"

#include <windows.h>

namespace qr::platform::windows_impl {
namespace {

// The key below the current user's root. QR_SETTINGS_ROOT, when set, names
// a key that stands in for that root (the way XDG_CONFIG_HOME moves the key
// file on Linux), so that a run can keep its settings apart from the
// user's own.
std::string settingsKeyPath(const std::string& key) {
    char root[512] = {};
    const DWORD length = GetEnvironmentVariableA("QR_SETTINGS_ROOT", root, sizeof root);
    if (length == 0 || length >= sizeof root) return key;
    return std::string(root, length) + "\\" + key;
}

DWORD registryType(ValueKind kind) {
    switch (kind) {
        case ValueKind::Text: return REG_SZ;
        case ValueKind::ExpandableText: return REG_EXPAND_SZ;
        case ValueKind::Number: return REG_DWORD;
    }
    return REG_SZ;
}

// A type this program does not write reads as text.
ValueKind kindOf(DWORD type) {
    if (type == REG_EXPAND_SZ) return ValueKind::ExpandableText;
    if (type == REG_DWORD) return ValueKind::Number;
    return ValueKind::Text;
}

}  // namespace

Result<SettingValue> WindowsSettingsKey::readSetting(const std::string& key, const std::string& name,
                                                     std::size_t maxBytes) {
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath(key).c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (status != ERROR_SUCCESS) return Result<SettingValue>::Failure(status);
    std::string buffer(maxBytes, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(maxBytes);
    status = RegQueryValueExA(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) return Result<SettingValue>::Failure(status);  // ERROR_MORE_DATA when too long
    buffer.resize(size);
    return SettingValue{kindOf(type), buffer};
}

Status WindowsSettingsKey::writeSetting(const std::string& key, const std::string& name, const SettingValue& value,
                                        std::size_t maxBytes) {
    if (value.bytes.size() > maxBytes) return Status::Failure(ERROR_MORE_DATA);
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath(key).c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (status != ERROR_SUCCESS) return Status::Failure(status);
    status = RegSetValueExA(handle, name.c_str(), 0, registryType(value.kind),
                            reinterpret_cast<const BYTE*>(value.bytes.data()), static_cast<DWORD>(value.bytes.size()));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? Status::Success() : Status::Failure(status);
}

bool WindowsSettingsKey::isMissingKey(const Status& failed) const { return failed.error == ERROR_FILE_NOT_FOUND; }

Status WindowsSettingsKey::createSettingsKey(const std::string& key) {
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) return Status::Failure(status);
    RegCloseKey(handle);
    return Status::Success();
}

}  // namespace qr::platform::windows_impl
