#pragma once
// The system facts role: the system's error texts, its clock, its version
// and word size, and the processes it cannot do without.

#include <chrono>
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
};

}  // namespace qr::platform
