#include "platform/process_links.h"

#include <windows.h>
#include <tlhelp32.h>

namespace qr::platform {
namespace {

// Creation time in 100-ns units since 1601; 0 when the process may not be
// asked even that much.
std::uint64_t CreationTimeOf(DWORD id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return 0;
    FILETIME creation{}, exit{}, kernel{}, user{};
    std::uint64_t started = 0;
    if (GetProcessTimes(process, &creation, &exit, &kernel, &user))
        started = (static_cast<std::uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    CloseHandle(process);
    return started;
}

}  // namespace

Result<std::vector<ProcessLink>> ReadProcessLinks() {
    using R = Result<std::vector<ProcessLink>>;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return R::Failure(static_cast<ErrorCode>(GetLastError()));
    std::vector<ProcessLink> links;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        links.push_back({static_cast<std::uint32_t>(entry.th32ProcessID),
                         static_cast<std::uint32_t>(entry.th32ParentProcessID), CreationTimeOf(entry.th32ProcessID)});
    CloseHandle(snapshot);
    return links;
}

}  // namespace qr::platform
