#pragma once
// Processes the system cannot do without, known by name. Killing one of
// them asks a stronger question first.

#include <string>

#include "platform/system_facts.h"

namespace qr {

// True when the lower-cased name is one of the platform's critical names.
bool IsCriticalProcess(platform::SystemFacts& facts, const std::string& name);

// What the critical process of this name does; empty when it is not one.
std::string CriticalProcessDescription(platform::SystemFacts& facts, const std::string& name);

}  // namespace qr
