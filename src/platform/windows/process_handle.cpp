#include "platform/windows/process_handle.h"

#include <psapi.h>

#include <algorithm>
#include <vector>

#include "platform/windows/file_time.h"
#include "platform/windows/process_error.h"

namespace qr::platform::windows_impl {
namespace {

// The named error of the call that just failed.
ProcessError lastError() { return processError(static_cast<ErrorCode>(GetLastError())); }

// target: the sorted ids whose windows are asked.
BOOL CALLBACK postCloseIfOwned(HWND window, LPARAM target) {
    const auto& ids = *reinterpret_cast<const std::vector<std::uint32_t>*>(target);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (std::binary_search(ids.begin(), ids.end(), static_cast<std::uint32_t>(owner)))
        PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;  // every window is visited
}

}  // namespace

void postCloseToWindows(std::uint32_t id) { postCloseToWindowsOf({id}); }

void postCloseToWindowsOf(std::vector<std::uint32_t> ids) {
    std::sort(ids.begin(), ids.end());
    EnumWindows(postCloseIfOwned, reinterpret_cast<LPARAM>(&ids));
}

WindowsProcessHandle::WindowsProcessHandle(std::uint32_t id, HANDLE handle) : id_(id), handle_(handle) {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (GetProcessTimes(handle_, &creation, &exit, &kernel, &user)) startTime_ = fileTimeCount(creation);
}

WindowsProcessHandle::~WindowsProcessHandle() { CloseHandle(handle_); }

ProcessResult<std::string> WindowsProcessHandle::imagePath() {
    char buffer[MAX_PATH] = {};
    DWORD length = GetProcessImageFileNameA(handle_, buffer, MAX_PATH);
    if (length == 0) return ProcessResult<std::string>::Failure(lastError());
    return std::string(buffer, length);
}

ProcessResult<std::string> WindowsProcessHandle::nameWithoutImage() {
    return ProcessResult<std::string>::Failure(processError(ERROR_NOT_SUPPORTED));
}

ProcessResult<bool> WindowsProcessHandle::isWow64() {
    // Looked up by name: older systems do not have it.
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    auto isWow64Process =
        reinterpret_cast<IsWow64ProcessFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "IsWow64Process")));
    if (isWow64Process == nullptr) return false;
    BOOL wow64 = FALSE;
    if (!isWow64Process(handle_, &wow64)) return ProcessResult<bool>::Failure(lastError());
    return wow64 != FALSE;
}

ProcessResult<std::uint32_t> WindowsProcessHandle::handleCount() {
    DWORD count = 0;
    if (!GetProcessHandleCount(handle_, &count))
        return ProcessResult<std::uint32_t>::Failure(lastError());
    return static_cast<std::uint32_t>(count);
}

ProcessResult<MemoryCounters> WindowsProcessHandle::memoryCounters() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(handle_, &pmc, sizeof pmc))
        return ProcessResult<MemoryCounters>::Failure(lastError());
    MemoryCounters counters;
    counters.recordSize = pmc.cb;
    counters.pageFaultCount = pmc.PageFaultCount;
    counters.peakWorkingSetSize = pmc.PeakWorkingSetSize;
    counters.workingSetSize = pmc.WorkingSetSize;
    counters.quotaPeakPagedPoolUsage = pmc.QuotaPeakPagedPoolUsage;
    counters.quotaPagedPoolUsage = pmc.QuotaPagedPoolUsage;
    counters.quotaPeakNonPagedPoolUsage = pmc.QuotaPeakNonPagedPoolUsage;
    counters.quotaNonPagedPoolUsage = pmc.QuotaNonPagedPoolUsage;
    counters.pagefileUsage = pmc.PagefileUsage;
    counters.peakPagefileUsage = pmc.PeakPagefileUsage;
    return counters;
}

ProcessResult<std::string> WindowsProcessHandle::owner() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(handle_, TOKEN_QUERY, &token))
        return ProcessResult<std::string>::Failure(lastError());
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    ErrorCode error = 0;
    std::string owner;
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        error = static_cast<ErrorCode>(GetLastError());
    } else {
        char account[MAX_PATH] = {}, domain[MAX_PATH] = {};
        DWORD accountSize = MAX_PATH, domainSize = MAX_PATH;
        SID_NAME_USE use{};
        auto* user = reinterpret_cast<TOKEN_USER*>(buffer.data());
        if (LookupAccountSidA(nullptr, user->User.Sid, account, &accountSize, domain, &domainSize, &use))
            owner = std::string("\\\\") + domain + "\\" + account;
        else
            error = static_cast<ErrorCode>(GetLastError());
    }
    CloseHandle(token);
    if (error != 0) return ProcessResult<std::string>::Failure(processError(error));
    return owner;
}

ProcessResult<ProcessTimes> WindowsProcessHandle::times() {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetProcessTimes(handle_, &creation, &exit, &kernel, &user))
        return ProcessResult<ProcessTimes>::Failure(lastError());
    ProcessTimes times;
    times.creation = instantOf(creation);
    if (fileTimeCount(exit) != 0) times.exit = instantOf(exit);
    times.kernel = ticksOf(kernel);
    times.user = ticksOf(user);
    return times;
}

void WindowsProcessHandle::requestClose() { postCloseToWindows(id_); }

WaitOutcome WindowsProcessHandle::waitForExit(std::chrono::milliseconds limit) {
    switch (WaitForSingleObject(handle_, static_cast<DWORD>(limit.count()))) {
        case WAIT_OBJECT_0: return WaitOutcome::Exited;
        case WAIT_TIMEOUT: return WaitOutcome::TimedOut;
        default: return WaitOutcome::Failed;
    }
}

ProcessResult<ExitState> WindowsProcessHandle::exitState() {
    DWORD code = 0;
    if (!GetExitCodeProcess(handle_, &code))
        return ProcessResult<ExitState>::Failure(processError(static_cast<ErrorCode>(GetLastError())));
    if (code == STILL_ACTIVE && WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0) return ExitState{};
    return ExitState{false, static_cast<std::uint32_t>(code)};
}

ProcessStatus WindowsProcessHandle::terminate() {
    // The process's own exit code: STILL_ACTIVE while it runs.
    DWORD code = 0;
    if (!GetExitCodeProcess(handle_, &code)) code = STILL_ACTIVE;
    if (!TerminateProcess(handle_, code))
        return ProcessStatus::Failure(processError(static_cast<ErrorCode>(GetLastError())));
    return ProcessStatus::Success();
}

}  // namespace qr::platform::windows_impl
