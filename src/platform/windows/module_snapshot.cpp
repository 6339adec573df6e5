#include <windows.h>
#include <tlhelp32.h>

#include "platform/windows/details_readers.h"

namespace qr::platform::windows_impl {

Result<std::vector<ModuleEntry>> readModuleSnapshot(std::uint32_t id) {
    // Modules of both widths; the high bit is passed as it has always been.
    HANDLE snapshot = CreateToolhelp32Snapshot(0x40000018, id);
    if (snapshot == INVALID_HANDLE_VALUE)
        return Result<std::vector<ModuleEntry>>::Failure(static_cast<ErrorCode>(GetLastError()));
    std::vector<ModuleEntry> modules;
    MODULEENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        modules.push_back({entry.szModule, entry.szExePath});
    CloseHandle(snapshot);
    return modules;
}

Result<std::uint32_t> readParentProcessId(std::uint32_t id) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return Result<std::uint32_t>::Failure(static_cast<ErrorCode>(GetLastError()));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    Result<std::uint32_t> parent = Result<std::uint32_t>::Failure(ERROR_INVALID_PARAMETER);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == id) {
            parent = Result<std::uint32_t>(static_cast<std::uint32_t>(entry.th32ParentProcessID));
            break;
        }
    }
    CloseHandle(snapshot);
    return parent;
}

}  // namespace qr::platform::windows_impl
