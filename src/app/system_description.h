#pragma once
// The one-line description of the running system and the flag that decides
// the Bitness column, worked out once at start-up.

#include <functional>
#include <string>

#include "app/app_state.h"
#include "platform/system_facts.h"

namespace qr {

inline constexpr const char* kUnknownOs = "Unknown OS !!!";

using MessageCallback = std::function<void(const std::string&)>;

// The Windows version table: the first row whose version the system reaches,
// in its workstation or server text; kUnknownOs when no row holds.
std::string WindowsVersionName(const std::function<bool(int, int, int)>& versionAtLeast, bool isWorkstation);

// True when the running system is at least (major, minor, service pack).
// False on systems that are known by name rather than by version.
bool VersionAtLeast(platform::SystemFacts& facts, int major, int minor, int servicePackMajor);

// The three bitness findings. When the query fails, showMessage gets
// "Unable to Get Bitness Data !!! Reason: %d " and the flags keep their
// initial values (64-bit system, 32-bit process, no emulation).
void GetBitness(platform::SystemFacts& facts, bool& osIs32, bool& isWow64, bool& processIs32,
                const MessageCallback& showMessage);

// osName followed by the bitness parts of the line.
std::string ComposeSystemDescription(const std::string& osName, bool osIs32, bool isWow64, bool processIs32);

// Fills state's osDescription and osIs64Bit; returns the description.
std::string DescribeSystem(platform::SystemFacts& facts, AppState& state, const MessageCallback& showMessage);

}  // namespace qr
