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
