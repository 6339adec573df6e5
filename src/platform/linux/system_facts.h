#pragma once
// The system facts on Linux.

#include <string>

#include "platform/system_facts.h"

namespace qr::platform::linux_impl {

// strerror's text for an errno, without the white space that may end it.
std::string systemErrorText(ErrorCode code);

class LinuxSystemFacts final : public SystemFacts {
public:
    std::string errorText(ErrorCode code) override { return systemErrorText(code); }
    std::chrono::steady_clock::duration monotonicNow() override;
    OsVersion osVersion() override;
    BitnessFacts bitness() override;
    std::vector<CriticalProcess> criticalProcesses() const override;
    bool isCriticalProcessId(std::uint32_t id) override;
    bool asksCriticalBeforeClose() const override { return true; }
};

// Whether uname's machine names a 64-bit system.
bool machineIs64Bit(const char* machine);

}  // namespace qr::platform::linux_impl
