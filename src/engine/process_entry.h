#pragma once
// One process as the snapshot records it, and the table of them.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/time_zone.h"
#include "platform/platform.h"

namespace qr {

// The system's file-attribute record for the process's image, read on demand
// by the file data page; the rest means nothing until it is fetched.
struct FileAttributeCache {
    bool fetched = false;
    platform::FileAttributes attributes;
    Instant creationTime{};
    Instant lastAccessTime{};
    Instant lastWriteTime{};
    std::uint32_t fileSizeHigh = 0;
    std::uint32_t fileSizeLow = 0;
};

struct ProcessEntry {
    std::uint32_t processId = 0xFFFFFFFF;  // 0xFFFFFFFF in a never-used slot
    std::string name;                      // "svchost.exe"
    std::string owner;
    std::string baseName;
    std::string extension;  // without the dot
    std::string path;       // drive-letter form
    std::string devicePath;  // the system's device form
    bool isWow64 = false;
    std::uint32_t handleCount = 0;
    platform::MemoryCounters memory;
    std::optional<Instant> creationTime;  // none where it could not be read
    std::optional<Instant> exitTime;      // none while the process runs
    Ticks kernelTime{};
    Ticks userTime{};
    std::string commandLine;            // filled by the live list; empty when refused
    FileAttributeCache fileAttributeCache;
    // Identity of the process instance read with the id (quick and full
    // snapshots alike), so that a kill can tell a reused id from the process
    // that was listed.
    std::uint64_t startTime = 0;
    // The image path, or more, may not be read: only what every user may
    // see of the process is in the slot (its path stays empty).
    bool accessDenied = false;
    // What a live list shows beside the identity, from the platform's
    // sample: sizes in bytes, CPU share in tenths of a percent of the whole
    // machine over the last refresh interval (-1 until a second sample).
    std::uint64_t sampleInstance = 0;  // the sample's start stamp of the process
    std::uint64_t workingSet = 0;
    std::uint64_t privateBytes = 0;
    std::uint64_t swappedBytes = 0;  // part of privateBytes, read at the full read only
    std::uint32_t threads = 0;
    std::uint32_t parentId = 0;
    int cpuTenths = -1;
    // When kernelTime and userTime were read: a share is taken over the time
    // between this process's own reads, which lie apart by more or less than
    // the refresh interval as the reads of the other processes take longer.
    std::chrono::steady_clock::time_point cpuSampledAt{};
    // Stopped, as the system shows it (full snapshot); nothing where the
    // system does not tell.
    std::optional<bool> suspended;
};

// Holds every process of the last snapshot. Its slots grow with the system
// and are kept between snapshots, strings and all, so that once it has grown
// a snapshot refills it without allocating slots again.
struct ProcessTable {
    std::vector<ProcessEntry> entries;  // slots; those past count hold leftovers
    int count = 0;                      // entries 0..count-1 are valid, in system order

    ProcessEntry& operator[](int i) { return entries[static_cast<std::size_t>(i)]; }
    const ProcessEntry& operator[](int i) const { return entries[static_cast<std::size_t>(i)]; }
    // The slot after the valid entries, made when every slot is in use.
    ProcessEntry& nextSlot() {
        if (static_cast<std::size_t>(count) == entries.size()) entries.emplace_back();
        return entries[static_cast<std::size_t>(count)];
    }
};

inline constexpr int kMaxMappedDrives = 24;

struct DriveMap {
    std::array<std::string, 26> targets;  // device path each drive maps to
    std::array<std::string, 26> drives;   // "C:" (a mount point on Linux)
    std::array<std::string, 26> sources;  // where the drive comes from
    int count = 0;                        // 0..24
};

}  // namespace qr
