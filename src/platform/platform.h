#pragma once
// The platform of the system this program was built for, as the roles it
// plays. The program's start makes it once and hands each part only the
// roles that part uses; the core never includes an OS header. Each system
// has its implementation of every role under the same file name (linux/,
// windows/). Tests of the core's rules may hand a part a test double of a
// role where a real system cannot show the case.

#include <memory>

#include "platform/desktop.h"
#include "platform/details_readers.h"
#include "platform/file_system.h"
#include "platform/network.h"
#include "platform/process_control.h"
#include "platform/processes.h"
#include "platform/program_signals.h"
#include "platform/settings_key.h"
#include "platform/system_facts.h"

namespace qr::platform {

// Every role, for the composition root to hand out.
struct PlatformRoles {
    Processes& processes;
    ProcessControl& control;
    SettingsKey& settingsKey;
    SystemFacts& facts;
    FileSystem& files;
    Desktop& desktop;
    Network& network;
    DetailsReaders& details;
    ProgramSignals& signals;
};

// One object that plays every role (a test double, or a system's platform):
// its roles, each the same object.
template <typename AllRoles>
PlatformRoles RolesOf(AllRoles& all) {
    return {all, all, all, all, all, all, all, all, all};
}

// Owns the system's role objects.
class SystemPlatform {
public:
    virtual ~SystemPlatform() = default;
    virtual PlatformRoles roles() = 0;
};

std::unique_ptr<SystemPlatform> CreateSystemPlatform();

}  // namespace qr::platform
