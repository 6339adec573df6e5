#include "settings_root.h"

#include "child_process.h"

#include <system_error>

namespace qr::test {

ScopedSettingsRoot::ScopedSettingsRoot(const std::filesystem::path& folder)
    : variable_("XDG_CONFIG_HOME"), root_(folder.string()), previous_(ReadEnvironment(variable_)) {
    PutEnvironment(variable_, root_);
}

ScopedSettingsRoot::~ScopedSettingsRoot() { PutEnvironment(variable_, previous_); }

bool ScopedSettingsRoot::HoldsStoredSettings() const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path(root_) / "Velmor" / "Quietreaper.conf", ignored);
}

}  // namespace qr::test
