#pragma once
// Processes the system cannot do without, known by name. Killing one of
// them asks a stronger question first.

#include <cstdint>
#include <string>

#include "platform/system_facts.h"

namespace qr {

// True when the lower-cased name is one of the platform's critical names.
bool IsCriticalProcess(platform::SystemFacts& facts, const std::string& name);

// What the critical process of this name does; empty when it is not one.
std::string CriticalProcessDescription(platform::SystemFacts& facts, const std::string& name);

// True when the process is critical by its name or, to the platform, by its
// id (the first process, or one this program descends from).
bool IsCriticalTarget(platform::SystemFacts& facts, std::uint32_t processId, const std::string& name);

// The description for the critical question about this process: its name's,
// or for a process critical by its id alone a text saying why.
std::string CriticalTargetDescription(platform::SystemFacts& facts, std::uint32_t processId, const std::string& name);

}  // namespace qr
