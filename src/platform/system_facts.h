#pragma once
// The system facts role: the system's error texts, its clock, its version
// and word size, and the processes it cannot do without.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace qr::platform {

struct BitnessFacts {
    bool osIs32 = false;
    bool isWow64 = false;  // this 32-bit process runs on a 64-bit system
    bool processIs32 = true;
    ErrorCode error = 0;  // the bitness query itself failed
};

struct OsVersion {
    // Name of the running system when the platform knows it by name
    // (PRETTY_NAME on Linux). Empty when the version table decides it.
    std::string osName;
    // Systems known by number: the running version is at least (major,
    // minor, service pack major). Empty on systems named by osName.
    std::function<bool(int, int, int)> versionAtLeast;
    bool isWorkstation = true;
};

// A critical system process known by name, with what it does.
struct CriticalProcess {
    const char* name;  // lower case
    const char* description;
};

class SystemFacts {
public:
    virtual ~SystemFacts() = default;

    // The system's text for an error code (kept as the system gives it).
    virtual std::string errorText(ErrorCode code) = 0;
    virtual std::chrono::steady_clock::duration monotonicNow() = 0;
    virtual OsVersion osVersion() = 0;
    virtual BitnessFacts bitness() = 0;
    virtual std::vector<CriticalProcess> criticalProcesses() const = 0;
    // Critical by what the process is to this program rather than by its
    // name (on Linux: the first process and every process this program
    // descends from, such as its terminal and session); false on systems
    // that know none.
    virtual bool isCriticalProcessId(std::uint32_t id) = 0;
    // Where the close request alone already ends most system processes
    // (SIGTERM on Linux), the critical question comes before it; where they
    // ignore it (services on Windows), before the forced kill, as for every
    // other process.
    virtual bool asksCriticalBeforeClose() const = 0;
};

}  // namespace qr::platform
