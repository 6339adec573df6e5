#include "settings_root.h"

#include <windows.h>

#include <atomic>

#include "child_process.h"

namespace qr::test {
namespace {

constexpr char kParent[] = "Software\\QuietreaperTests";

// "Software\QuietreaperTests\settings-<process id>-<n>": apart from other
// test programs running at the same time and from earlier tests of this one.
std::string FreshKey() {
    static std::atomic<int> counter{0};
    return std::string(kParent) + "\\settings-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++counter);
}

}  // namespace

ScopedSettingsRoot::ScopedSettingsRoot(const std::filesystem::path&)
    : variable_("QR_SETTINGS_ROOT"), root_(FreshKey()), previous_(ReadEnvironment(variable_)) {
    RegDeleteTreeA(HKEY_CURRENT_USER, root_.c_str());
    PutEnvironment(variable_, root_);
}

ScopedSettingsRoot::~ScopedSettingsRoot() {
    PutEnvironment(variable_, previous_);
    RegDeleteTreeA(HKEY_CURRENT_USER, root_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, root_.c_str());
    // Gone only once no other test's key is left in it.
    RegDeleteKeyA(HKEY_CURRENT_USER, kParent);
}

}  // namespace qr::test

namespace qr::test {
namespace {

// Whether the key or a key below it holds a value.
bool HoldsAValue(HKEY parent, const std::string& path, int depth) {
    HKEY key = nullptr;
    if (depth > 8 || RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0, values = 0;
    bool found = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                  nullptr, nullptr, nullptr) == ERROR_SUCCESS && values > 0;
    for (DWORD i = 0; !found && i < subkeys; ++i) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            found = HoldsAValue(key, std::string(name, length), depth + 1);
    }
    RegCloseKey(key);
    return found;
}

}  // namespace

bool ScopedSettingsRoot::HoldsStoredSettings() const { return HoldsAValue(HKEY_CURRENT_USER, root_, 0); }

}  // namespace qr::test
