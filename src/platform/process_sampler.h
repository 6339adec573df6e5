#pragma once
// The values of a process that change while it runs, read again at every
// refresh of a live process list. A sample is cheap (on Linux two small
// /proc files) and needs no right to act on the process.

#include <cstdint>
#include <string>

#include "platform/result.h"

namespace qr::platform {

struct ProcessSample {
    // The system's start stamp of the process (Linux: start ticks since
    // boot; Windows: creation time). A reused id gives another stamp.
    std::uint64_t instance = 0;
    std::uint64_t kernelTime = 0;  // 100-ns units
    std::uint64_t userTime = 0;    // 100-ns units
    std::uint64_t workingSet = 0;  // bytes resident
    // Bytes of the process's own memory: on Linux anonymous resident; on
    // Windows private usage.
    std::uint64_t privateBytes = 0;
    // Bytes of it swapped out, where withSwap asked for them (Linux); 0 on
    // systems whose private bytes hold them already.
    std::uint64_t swapped = 0;
    std::uint32_t threads = 0;
    std::uint32_t parentId = 0;
};

class ProcessSampler {
public:
    virtual ~ProcessSampler() = default;
    // Called before the samples of one refresh (Windows takes its one
    // thread snapshot here).
    virtual void BeginPass() {}
    // withSwap: include swapped-out memory, which costs one more read on
    // Linux; refreshes of known processes leave it out.
    virtual Result<ProcessSample> Sample(std::uint32_t id, bool withSwap) = 0;
    // The command line the process was started with, its arguments joined
    // by blanks (as the platform's own reading gives it).
    virtual Result<std::string> CommandLine(std::uint32_t id) = 0;
    // Processors the CPU share is divided among (100 % = all busy).
    virtual unsigned ProcessorCount() const = 0;
};

}  // namespace qr::platform
