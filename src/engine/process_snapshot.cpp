// The snapshot half of the engine: the drive map and the process table.
#include <algorithm>

#include "engine/process_engine.h"
#include "platform/process_suspension.h"

namespace qr {

ProcessEngine::ProcessEngine(const EngineRoles& roles, ErrorShower showError, platform::ProcessNames* names)
    : roles_(roles), showError_(std::move(showError)), names_(names) {
    BuildDriveMap();
}

void ProcessEngine::BuildDriveMap() {
    driveMap_.count = 0;
    for (const auto& mapping : roles_.files.queryDriveMappings()) {
        if (driveMap_.count == kMaxMappedDrives) break;
        const auto i = static_cast<std::size_t>(driveMap_.count++);
        driveMap_.drives[i] = mapping.drive;
        driveMap_.targets[i] = mapping.target;
        driveMap_.sources[i] = mapping.source;
    }
}

int ProcessEngine::TakeSnapshot(bool full) {
    auto ids = roles_.processes.enumerateProcessIds();
    if (!ids) {
        if (showError_) showError_(ids.error().text);
        return 0;
    }
    table_.count = 0;
    for (std::uint32_t id : *ids) {
        if (id == 0) continue;  // the idle process
        ProcessEntry& slot = table_.nextSlot();
        // A slot that could not be read, or whose image lies on no mapped
        // drive, is reused by the next id.
        if (ReadProcessAttributes(id, full, slot) && slot.name != kUnknownProcessName) ++table_.count;
    }
    return table_.count;
}

bool ProcessEngine::ReadProcessAttributes(std::uint32_t processId, bool full, ProcessEntry& slot) {
    slot.processId = processId;
    slot.name.assign(kUnknownProcessName);
    slot.fileAttributeCache = FileAttributeCache{};
    // What a live refresh adds is read afresh for the process now in the slot.
    slot.sampleInstance = 0;
    slot.cpuTenths = -1;
    slot.commandLine.clear();

    auto opened = roles_.processes.openProcessWithPrivilege(processId);
    // A process the user may not act on is still listed with what every
    // user may read of it; one that is gone fails this open too.
    const bool limited = !opened;
    if (limited) opened = roles_.processes.openProcessToList(processId);
    if (!opened) return false;
    platform::ProcessHandle& handle = **opened;
    slot.startTime = handle.startTime();

    auto image = handle.imagePath();
    const bool withImage = image.ok();
    slot.accessDenied = limited || !withImage;
    if (withImage) {
        slot.devicePath.assign(*image);  // keeps the slot's storage
        ConvertDevicePath(slot);
    } else if (!NameWithoutImage(handle, slot)) {
        return false;
    }

    if (!full) return true;
    return ReadFullAttributes(handle, slot, withImage);
}

bool ProcessEngine::NameWithoutImage(platform::ProcessHandle& handle, ProcessEntry& slot) {
    auto name = handle.nameWithoutImage();
    if (!name || name->empty()) return false;
    // Its path is unavailable: the row keeps the name and what else can be read.
    slot.devicePath.clear();
    slot.path.clear();
    platform::PathParts parts = roles_.files.splitPath(*name);
    slot.baseName.assign(parts.baseName);
    slot.extension.assign(parts.extension);
    slot.name.assign(*name);
    return true;
}

bool ProcessEngine::ReadFullAttributes(platform::ProcessHandle& handle, ProcessEntry& slot, bool withImage) {
    // A process opened for listing only keeps the fields it refuses empty;
    // one opened in full that refuses them has ended meanwhile.
    const bool keepGaps = slot.accessDenied;
    slot.suspended = platform::IsProcessSuspended(handle.id());
    auto wow64 = handle.isWow64();
    slot.isWow64 = wow64.ok() && *wow64;

    // A process whose image may not be read hides its open handles too.
    auto handles = handle.handleCount();
    if (!handles && withImage && !keepGaps) return false;
    slot.handleCount = handles ? *handles : 0;

    auto memory = handle.memoryCounters();
    if (!memory && !keepGaps) return false;
    slot.memory = memory ? *memory : platform::MemoryCounters{};

    slot.owner.clear();
    auto owner = handle.owner();
    if (!owner && !keepGaps) return false;
    if (owner) slot.owner.assign(*owner);

    auto times = handle.times();
    if (!times && !keepGaps) return false;
    const platform::ProcessTimes read = times ? *times : platform::ProcessTimes{};
    slot.creationTime = times ? std::optional<Instant>(read.creation) : std::nullopt;
    slot.exitTime = read.exit;
    slot.kernelTime = read.kernel;
    slot.userTime = read.user;
    return true;
}

void ProcessEngine::ConvertDevicePath(ProcessEntry& slot) const {
    // The last drive in drive order whose target starts the device path
    // converts it (C: on \Device\HarddiskVolume1 also starts
    // \Device\HarddiskVolume10, which D: maps); converting with every match
    // in turn would leave the same result.
    int match = -1;
    for (int i = 0; i < driveMap_.count; ++i) {
        const std::string& target = driveMap_.targets[static_cast<std::size_t>(i)];
        if (slot.devicePath.compare(0, target.size(), target) == 0) match = i;
    }
    if (match < 0) return;
    const auto i = static_cast<std::size_t>(match);
    slot.path.assign(driveMap_.drives[i]);
    slot.path.append(slot.devicePath, driveMap_.targets[i].size());
    platform::PathParts parts = roles_.files.splitPath(slot.path);
    slot.baseName.assign(parts.baseName);
    slot.extension.assign(parts.extension);
    slot.name.assign(parts.fileName);
}

int ProcessEngine::FindEntry(std::uint32_t processId) const {
    for (int i = 0; i < table_.count; ++i)
        if (table_[i].processId == processId) return i;
    return -1;
}

}  // namespace qr
