#include "platform/windows/processes.h"

#include <psapi.h>

#include "platform/windows/details_readers.h"
#include "platform/windows/process_error.h"
#include "platform/windows/process_start_trace.h"

namespace qr::platform::windows_impl {
namespace {

ErrorCode lastError() { return static_cast<ErrorCode>(GetLastError()); }

bool isNtPlatform() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

using Opened = ProcessResult<std::unique_ptr<WindowsProcessHandle>>;

Opened openOnce(std::uint32_t id, DWORD access) {
    HANDLE handle = OpenProcess(access, FALSE, id);
    if (handle == nullptr) return Opened::Failure(processError(lastError()));
    // A process that has ended lives on while any program holds a handle to
    // it; it is gone all the same, and closing or terminating it would be
    // reported as a kill that never happened.
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) {
        CloseHandle(handle);
        return Opened::Failure(processError(ERROR_INVALID_PARAMETER));
    }
    return std::make_unique<WindowsProcessHandle>(id, handle);
}

}  // namespace

Opened openWindowsProcess(std::uint32_t id, DWORD access, bool withPrivilege) {
    using R = Opened;
    R first = openOnce(id, access);
    if (first || !withPrivilege || first.error().code != ERROR_ACCESS_DENIED) return first;
    if (!isNtPlatform()) return R::Failure(processError(ERROR_ACCESS_DENIED));

    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, FALSE, &token)) {
        if (GetLastError() != ERROR_NO_TOKEN) return R::Failure(processError(lastError()));
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return R::Failure(processError(lastError()));
    }
    TOKEN_PRIVILEGES enable{};
    enable.PrivilegeCount = 1;
    enable.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = sizeof previous;
    if (!LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &enable.Privileges[0].Luid) ||
        !AdjustTokenPrivileges(token, FALSE, &enable, sizeof previous, &previous, &previousSize)) {
        ErrorCode error = lastError();
        CloseHandle(token);
        return R::Failure(processError(error));
    }
    if (GetLastError() == ERROR_NOT_ALL_ASSIGNED) {  // the user does not hold the privilege
        CloseHandle(token);
        return R::Failure(processError(ERROR_ACCESS_DENIED));
    }
    R second = openOnce(id, access);
    AdjustTokenPrivileges(token, FALSE, &previous, sizeof previous, nullptr, nullptr);
    CloseHandle(token);
    return second;
}

ProcessResult<ProcessHandlePtr> WindowsProcesses::openProcessToList(std::uint32_t id) {
    auto opened = openWindowsProcess(id, kListAccess, false);
    if (!opened) return ProcessResult<ProcessHandlePtr>::Failure(opened.error());
    return ProcessHandlePtr(std::move(*opened));
}

ProcessResult<std::vector<std::uint32_t>> WindowsProcesses::enumerateProcessIds() {
    // EnumProcesses says nothing of ids that did not fit: only a result
    // smaller than the buffer is known to be complete.
    std::vector<DWORD> ids(1024);
    for (;;) {
        const DWORD size = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        DWORD bytes = 0;
        if (!EnumProcesses(ids.data(), size, &bytes)) return ProcessResult<std::vector<std::uint32_t>>::Failure(processError(lastError()));
        if (bytes < size) {
            ids.resize(bytes / sizeof(DWORD));
            return std::vector<std::uint32_t>(ids.begin(), ids.end());
        }
        ids.resize(ids.size() * 2);
    }
}

ProcessResult<ProcessHandlePtr> WindowsProcesses::openProcess(std::uint32_t id) {
    auto opened = openWindowsProcess(id, kReadAccess, false);
    if (!opened) return ProcessResult<ProcessHandlePtr>::Failure(opened.error());
    return ProcessHandlePtr(std::move(*opened));
}

ProcessResult<ProcessHandlePtr> WindowsProcesses::openProcessWithPrivilege(std::uint32_t id) {
    auto opened = openWindowsProcess(id, kReadAccess, true);
    if (!opened) return ProcessResult<ProcessHandlePtr>::Failure(opened.error());
    return ProcessHandlePtr(std::move(*opened));
}

std::uint32_t WindowsProcesses::ownProcessId() const { return GetCurrentProcessId(); }

ProcessResult<std::string> WindowsProcesses::peekImagePath(std::uint32_t id) {
    // No quicker way than an open.
    auto opened = openProcess(id);
    if (!opened) return ProcessResult<std::string>::Failure(opened.error());
    return (*opened)->imagePath();
}

ProcessResult<std::uint32_t> WindowsProcesses::parentProcessId(std::uint32_t id) {
    return named(readParentProcessId(id));
}

ProcessResult<std::unique_ptr<ProcessEvents>> WindowsProcesses::openProcessEvents() {
    return named(openProcessStartTrace());
}

}  // namespace qr::platform::windows_impl
