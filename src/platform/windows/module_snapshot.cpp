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

}  // namespace qr::platform::windows_impl
