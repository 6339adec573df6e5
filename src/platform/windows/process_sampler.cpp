#include "platform/windows/process_sampler.h"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include "platform/windows/details_readers.h"

namespace qr::platform::windows_impl {
namespace {

std::uint64_t join(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

SystemProcessSampler::SystemProcessSampler() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    processors_ = info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1;
}

void SystemProcessSampler::TakeThreadSnapshot() {
    threads_.clear();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        threads_[static_cast<std::uint32_t>(entry.th32ProcessID)] = {static_cast<std::uint32_t>(entry.cntThreads),
                                                                     static_cast<std::uint32_t>(entry.th32ParentProcessID)};
    CloseHandle(snapshot);
}

void SystemProcessSampler::BeginPass() {
    TakeThreadSnapshot();
    retaken_ = false;
}

Result<ProcessSample> SystemProcessSampler::Sample(std::uint32_t id, bool /*withSwap*/) {
    using R = Result<ProcessSample>;
    // PROCESS_QUERY_LIMITED_INFORMATION: granted for processes of other
    // users and most of the system's.
    HANDLE process = OpenProcess(0x1000, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return R::Failure(static_cast<ErrorCode>(GetLastError()));
    FILETIME creation{}, exit{}, kernel{}, user{};
    const BOOL timesRead = GetProcessTimes(process, &creation, &exit, &kernel, &user);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    const BOOL memoryRead =
        GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    const DWORD error = GetLastError();
    CloseHandle(process);
    if (!timesRead) return R::Failure(static_cast<ErrorCode>(error));

    ProcessSample sample;
    sample.instance = join(creation);
    sample.kernelTime = join(kernel);
    sample.userTime = join(user);
    if (memoryRead) {
        sample.workingSet = memory.WorkingSetSize;
        sample.privateBytes = memory.PrivateUsage;
    }
    auto known = threads_.find(id);
    if (known == threads_.end() && !retaken_) {
        // A process newer than this pass's snapshot: one more for all of them.
        TakeThreadSnapshot();
        retaken_ = true;
        known = threads_.find(id);
    }
    if (known != threads_.end()) {
        sample.threads = known->second.first;
        sample.parentId = known->second.second;
    }
    return sample;
}

Result<std::string> SystemProcessSampler::CommandLine(std::uint32_t id) { return readProcessCommandLine(id); }

}  // namespace qr::platform::windows_impl
