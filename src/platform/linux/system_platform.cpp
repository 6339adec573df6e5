// The Linux platform: one object of each role, the process roles sharing
// what their handles share.
#include <sys/utsname.h>

#include "platform/linux/desktop.h"
#include "platform/linux/details_readers.h"
#include "platform/linux/file_system.h"
#include "platform/linux/network.h"
#include "platform/linux/process_control.h"
#include "platform/linux/processes.h"
#include "platform/linux/program_signals.h"
#include "platform/linux/settings_key.h"
#include "platform/linux/system_facts.h"
#include "platform/platform.h"

namespace qr::platform {
namespace {

class LinuxPlatform final : public SystemPlatform {
public:
    LinuxPlatform() {
        utsname names{};
        context_.kernelIs64 = uname(&names) == 0 && linux_impl::machineIs64Bit(names.machine);
    }

    PlatformRoles roles() override {
        return {processes_, control_, settingsKey_, facts_, files_, desktop_, network_, details_, signals_};
    }

private:
    linux_impl::ProcessContext context_;
    linux_impl::LinuxProcesses processes_{context_};
    linux_impl::LinuxProcessControl control_{context_};
    linux_impl::LinuxSettingsKey settingsKey_;
    linux_impl::LinuxSystemFacts facts_;
    linux_impl::LinuxFileSystem files_;
    linux_impl::LinuxDesktop desktop_;
    linux_impl::LinuxNetwork network_;
    linux_impl::LinuxDetailsReaders details_;
    linux_impl::LinuxProgramSignals signals_;
};

}  // namespace

std::unique_ptr<SystemPlatform> CreateSystemPlatform() { return std::make_unique<LinuxPlatform>(); }

}  // namespace qr::platform
