#pragma once
// The system facts on Windows.

#include <string>

#include "platform/system_facts.h"

namespace qr::platform::windows_impl {

// The system's text for a code: an HRESULT's (negative) or a system error's.
std::string errorTextOf(ErrorCode code);

class WindowsSystemFacts final : public SystemFacts {
public:
    std::string errorText(ErrorCode code) override { return errorTextOf(code); }
    std::chrono::steady_clock::duration monotonicNow() override;
    OsVersion osVersion() override;
    BitnessFacts bitness() override;
    std::vector<CriticalProcess> criticalProcesses() const override;
    bool isCriticalProcessId(std::uint32_t) override { return false; }
    bool asksCriticalBeforeClose() const override { return false; }
};

}  // namespace qr::platform::windows_impl
