#pragma once
// Tells whether a process that has just run an exec is one that scanning
// kills: it is read as a quick snapshot reads it and its name is looked up
// in a copy of the scan list, so the matcher can run on a thread of its own
// while the list it was made from is used elsewhere.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/process_entry.h"

namespace qr {

class ProcessEngine;

// A process of a listed name seen at its exec, with what a kill and the
// respawn watch need to know without the process table.
struct InstantMatch {
    std::uint32_t processId = 0;
    std::uint64_t startTime = 0;  // the instance's identity, as the snapshot reads it
    std::string name;
    std::string path;
    std::uint32_t parentId = 0;  // 0 when it could not be read
    std::string parentName;      // "Unknown Process Name" when it could not be read
};

class ExecMatcher {
public:
    ExecMatcher(ProcessEngine& engine, const std::vector<std::string>& names);

    // The process when it runs a listed name (exact comparison); nothing
    // when it is not listed or could not be read (it may have ended).
    std::optional<InstantMatch> Match(std::uint32_t processId);

private:
    // The quick look, without opening the process: most execs are of
    // programs that are not listed, and this is all they cost.
    bool ListedByItsImage(std::uint32_t processId);

    ProcessEngine& engine_;
    std::unordered_set<std::string> names_;
    // Reused, so that a look-up of an unlisted process allocates nothing.
    ProcessEntry peek_;
    ProcessEntry slot_;
};

}  // namespace qr
