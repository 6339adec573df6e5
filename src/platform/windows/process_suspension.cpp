#include "platform/process_suspension.h"

#include <windows.h>

#include "platform/windows/process_error.h"

namespace qr::platform {
namespace {

// NtSuspendProcess and NtResumeProcess: every thread of the process at once.
using ProcessCall = LONG(NTAPI*)(HANDLE);

ProcessCall NativeCall(const char* name) {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr) return nullptr;
    return reinterpret_cast<ProcessCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
}

ProcessStatus Failed(ErrorCode code) { return ProcessStatus::Failure(windows_impl::processError(code)); }

ProcessStatus Call(std::uint32_t id, std::uint64_t identity, const char* name) {
    const ProcessCall call = NativeCall(name);
    if (call == nullptr) return Failed(ERROR_PROC_NOT_FOUND);
    HANDLE process = OpenProcess(PROCESS_SUSPEND_RESUME | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return Failed(static_cast<ErrorCode>(GetLastError()));
    FILETIME creation{}, exit{}, kernel{}, user{};
    ProcessStatus status = ProcessStatus::Success();
    const std::uint64_t started =
        GetProcessTimes(process, &creation, &exit, &kernel, &user)
            ? (static_cast<std::uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime
            : 0;
    if (started != identity)
        status = Failed(ERROR_INVALID_PARAMETER);  // the id now names another process
    else if (const LONG result = call(process); result < 0)
        status = Failed(static_cast<ErrorCode>(result));
    CloseHandle(process);
    return status;
}

}  // namespace

ProcessStatus SuspendProcess(std::uint32_t id, std::uint64_t identity) { return Call(id, identity, "NtSuspendProcess"); }

ProcessStatus ResumeProcess(std::uint32_t id, std::uint64_t identity) { return Call(id, identity, "NtResumeProcess"); }

// Windows keeps a count per thread and shows no state of the process: the
// program remembers what it suspended.
std::optional<bool> IsProcessSuspended(std::uint32_t) { return std::nullopt; }

}  // namespace qr::platform
