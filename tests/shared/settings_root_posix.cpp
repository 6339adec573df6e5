#include "settings_root.h"

#include "child_process.h"

namespace qr::test {

ScopedSettingsRoot::ScopedSettingsRoot(const std::filesystem::path& folder)
    : variable_("XDG_CONFIG_HOME"), root_(folder.string()), previous_(ReadEnvironment(variable_)) {
    PutEnvironment(variable_, root_);
}

ScopedSettingsRoot::~ScopedSettingsRoot() { PutEnvironment(variable_, previous_); }

}  // namespace qr::test
