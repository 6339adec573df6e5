#pragma once
// A test's own settings, apart from the user's and from other tests': on
// Linux XDG_CONFIG_HOME points at a folder of the test's (the key file lands
// there), on Windows QR_SETTINGS_ROOT names a registry key of the test's
// below the current user's root, removed with its content at the end.

#include <filesystem>
#include <optional>
#include <string>

namespace qr::test {

class ScopedSettingsRoot {
public:
    // folder: where the key file goes on Linux (the test removes it).
    explicit ScopedSettingsRoot(const std::filesystem::path& folder);
    ~ScopedSettingsRoot();
    ScopedSettingsRoot(const ScopedSettingsRoot&) = delete;
    ScopedSettingsRoot& operator=(const ScopedSettingsRoot&) = delete;

    // Whether the program's settings have been written below this root:
    // the key file on Linux, a key below the registry root on Windows.
    bool HoldsStoredSettings() const;

private:
    std::string variable_;
    std::string root_;  // the registry key on Windows, the folder on Linux
    std::optional<std::string> previous_;
};

}  // namespace qr::test
