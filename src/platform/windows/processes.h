#pragma once
// The processes on Windows, with the narrow ("A") functions.

#include <memory>

#include <windows.h>

#include "platform/processes.h"
#include "platform/windows/process_handle.h"
#include "platform/windows/process_sampler.h"

namespace qr::platform::windows_impl {

// The rights a process is opened with: every attribute to read it
// (PROCESS_ALL_ACCESS, as the snapshot asks for it); SYNCHRONIZE |
// PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE to end it.
inline constexpr DWORD kReadAccess = 0x1FFFFF;
inline constexpr DWORD kControlAccess = 0x100401;
// PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, which a process of
// another user or of the system still grants, for listing it.
inline constexpr DWORD kListAccess = 0x101000;

// Opens a process; a process that has ended is gone. withPrivilege: when
// the open is refused, once more with the debug privilege switched on.
ProcessResult<std::unique_ptr<WindowsProcessHandle>> openWindowsProcess(std::uint32_t id, DWORD access,
                                                                        bool withPrivilege);

class WindowsProcesses final : public Processes {
public:
    ProcessResult<std::vector<std::uint32_t>> enumerateProcessIds() override;
    ProcessResult<ProcessHandlePtr> openProcess(std::uint32_t id) override;
    ProcessResult<ProcessHandlePtr> openProcessWithPrivilege(std::uint32_t id) override;
    std::uint32_t ownProcessId() const override;
    ProcessResult<std::string> peekImagePath(std::uint32_t id) override;
    ProcessResult<std::uint32_t> parentProcessId(std::uint32_t id) override;
    ProcessResult<std::unique_ptr<ProcessEvents>> openProcessEvents() override;
    ProcessResult<ProcessHandlePtr> openProcessToList(std::uint32_t id) override;
    ProcessSampler* processSampler() override { return &sampler_; }

private:
    SystemProcessSampler sampler_;
};

}  // namespace qr::platform::windows_impl
