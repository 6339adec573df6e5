#pragma once
// The application-wide engine: the process table, the drive map, and the
// kill operation that the view, the command line and scan-and-kill share.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/kill_outcome.h"
#include "report/reporting.h"
#include "engine/process_entry.h"
#include "platform/platform.h"
#include "platform/process_names.h"

namespace qr {

// The name a slot keeps until its image path could be converted.
inline constexpr const char* kUnknownProcessName = "Unknown Process Name";

// How long a process is given to close on its own before it is terminated.
inline constexpr int kKillGraceMilliseconds = 1250;
// How long a kill waits for the processes it terminated to be gone, so
// that the refresh after it no longer lists them.
inline constexpr int kTerminatedEndMilliseconds = 1000;

// The platform roles the engine works with.
struct EngineRoles {
    platform::Processes& processes;
    platform::ProcessControl& control;
    platform::FileSystem& files;
    platform::SystemFacts& facts;
};

inline EngineRoles EngineRolesOf(const platform::PlatformRoles& roles) {
    return {roles.processes, roles.control, roles.files, roles.facts};
}

class ProcessEngine {
public:
    // Called with a message box text when the process ids cannot be listed.
    using ErrorShower = std::function<void(const std::string&)>;

    // Builds the drive map once; drives mapped later are seen next run.
    // names, when given, is the system's names-only listing, which scan
    // passes read instead of a snapshot.
    explicit ProcessEngine(const EngineRoles& roles, ErrorShower showError = {},
                           platform::ProcessNames* names = nullptr);

    // Replaces the table with the running processes; returns the new count.
    // full false is the quick snapshot (identity fields only). When the ids
    // cannot be listed, the error shower gets the system's text, the table stays
    // as it was and the result is 0.
    int TakeSnapshot(bool full);
    // Fills one slot; true when the process could be opened and read.
    bool ReadProcessAttributes(std::uint32_t processId, bool full, ProcessEntry& slot);
    // Sets slot's path, baseName, extension and name from its devicePath;
    // leaves them unchanged when no drive matches.
    void ConvertDevicePath(ProcessEntry& slot) const;

    // Closes politely, waits 1250 ms, then terminates, after asking
    // confirmation when it is given (null: nobody is asked). The name and
    // path come from the table, so callers take a snapshot shortly before.
    // Never throws; the caller reports the outcome.
    KillOutcome KillOneProcess(std::uint32_t processId, KillConfirmation* confirmation);
    // The same for many with one grace period for all (see KillBatch):
    // one outcome per target in the given order, each also handed to
    // onOutcome as soon as it and those before it are known.
    std::vector<KillOutcome> KillProcesses(const std::vector<KillTarget>& targets, KillConfirmation* confirmation,
                                           const KillOutcomeCallback& onOutcome = {});

    // Position of the first entry with this id, or -1.
    int FindEntry(std::uint32_t processId) const;

    ProcessTable& table() { return table_; }
    const ProcessTable& table() const { return table_; }
    const DriveMap& driveMap() const { return driveMap_; }
    platform::Processes& processes() { return roles_.processes; }
    platform::ProcessControl& control() { return roles_.control; }
    platform::FileSystem& files() { return roles_.files; }
    platform::SystemFacts& facts() { return roles_.facts; }
    platform::ProcessNames* processNames() { return names_; }

private:
    void BuildDriveMap();
    // withImage false: a process whose image path may not be read, whose
    // open handles are not counted either.
    bool ReadFullAttributes(platform::ProcessHandle& handle, ProcessEntry& slot, bool withImage);
    // Names a slot whose image path may not be read from what the platform
    // still shows; its path is left empty. False when there is no such name.
    bool NameWithoutImage(platform::ProcessHandle& handle, ProcessEntry& slot);

    EngineRoles roles_;
    ErrorShower showError_;
    platform::ProcessNames* names_;
    DriveMap driveMap_;
    ProcessTable table_;
};

}  // namespace qr
