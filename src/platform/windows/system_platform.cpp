// The Windows platform: one object of each role.
#include "platform/platform.h"
#include "platform/windows/desktop.h"
#include "platform/windows/details_readers.h"
#include "platform/windows/file_system.h"
#include "platform/windows/network.h"
#include "platform/windows/process_control.h"
#include "platform/windows/processes.h"
#include "platform/windows/program_signals.h"
#include "platform/windows/settings_key.h"
#include "platform/windows/system_facts.h"

namespace qr::platform {
namespace {

class WindowsPlatform final : public SystemPlatform {
public:
    PlatformRoles roles() override {
        return {processes_, control_, settingsKey_, facts_, files_, desktop_, network_, details_, signals_};
    }

private:
    windows_impl::WindowsProcesses processes_;
    windows_impl::WindowsProcessControl control_;
    windows_impl::WindowsSettingsKey settingsKey_;
    windows_impl::WindowsSystemFacts facts_;
    windows_impl::WindowsFileSystem files_;
    windows_impl::WindowsDesktop desktop_;
    windows_impl::WindowsNetwork network_;
    windows_impl::WindowsDetailsReaders details_;
    windows_impl::WindowsProgramSignals signals_;
};

}  // namespace

std::unique_ptr<SystemPlatform> CreateSystemPlatform() { return std::make_unique<WindowsPlatform>(); }

}  // namespace qr::platform
