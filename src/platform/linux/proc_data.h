#pragma once
// What the Linux readers take from the per-process files of /proc.

#include <cstdint>
#include <string>

namespace qr::platform::linux_impl {

// /proc/PID/stat, the fields this program uses.
struct ProcStat {
    std::string name;  // comm, between the first '(' and the last ')'
    char state = '?';
    std::uint32_t parentId = 0;  // ppid
    std::uint64_t minorFaults = 0;
    std::uint64_t majorFaults = 0;
    std::uint64_t userTicks = 0;    // utime, clock ticks
    std::uint64_t systemTicks = 0;  // stime, clock ticks
    std::uint64_t startTicks = 0;   // starttime, clock ticks since boot
    std::uint32_t threads = 0;      // num_threads
    bool kernelThread = false;      // PF_KTHREAD in flags
};

// /proc/PID/status, the fields this program uses. Sizes in bytes; a field a
// process does not have (kernel threads have no Vm lines) stays 0.
struct ProcStatus {
    std::uint32_t realUid = 0;
    std::uint64_t vmPeak = 0;
    std::uint64_t vmHwm = 0;
    std::uint64_t vmRss = 0;
    std::uint64_t rssAnon = 0;
    std::uint64_t vmPte = 0;
    std::uint64_t vmSwap = 0;
};

}  // namespace qr::platform::linux_impl
