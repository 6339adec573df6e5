// The Windows form of the process facts, read through a handle of the
// process's own.
#include <windows.h>
#include <psapi.h>

#include "process_facts.h"

namespace qr::test {

std::uint64_t ResidentBytes(std::uint32_t pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    const bool read = GetProcessMemoryInfo(process, &counters, sizeof counters) != 0;
    CloseHandle(process);
    return read ? counters.WorkingSetSize : 0;
}

// An id that opens no process any more has ended; an open one has when
// its handle is signalled.
bool HasEnded(std::uint32_t pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return true;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

}  // namespace qr::test
