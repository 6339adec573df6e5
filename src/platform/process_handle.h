#pragma once
// An open process, for reading its attributes (ProcessHandle) or for
// ending it (ControlledProcess). Every operation acts on the process that
// was opened, so a process id reused after the open is never touched.
// Closed on destruction.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/process_error.h"
#include "platform/result.h"
#include "platform/time_units.h"

namespace qr::platform {

// The system's process memory counters, in the platform's size width
// (64-bit on a 64-bit build). Sizes in bytes.
struct MemoryCounters {
    std::size_t recordSize = 0;
    std::size_t pageFaultCount = 0;
    std::size_t peakWorkingSetSize = 0;
    std::size_t workingSetSize = 0;
    std::size_t quotaPeakPagedPoolUsage = 0;
    std::size_t quotaPagedPoolUsage = 0;
    std::size_t quotaPeakNonPagedPoolUsage = 0;
    std::size_t quotaNonPagedPoolUsage = 0;
    std::size_t pagefileUsage = 0;
    std::size_t peakPagefileUsage = 0;
};

struct ProcessTimes {
    Instant creation{};
    std::optional<Instant> exit;  // none while the process runs
    Ticks kernel{};               // time spent in the kernel for it
    Ticks user{};
};

class ProcessHandle {
public:
    virtual ~ProcessHandle() = default;

    virtual std::uint32_t id() const = 0;
    // Identity of the process instance (its start time in the platform's own
    // unit); two processes that share an id have different start times.
    virtual std::uint64_t startTime() const = 0;

    // Each attribute below, or the named error of the read that failed.

    // Image path in the system's device form.
    virtual ProcessResult<std::string> imagePath() = 0;
    // The name of a process opened although its image path may not be read
    // (on Linux a process of the user that made itself non-dumpable), from
    // what the system still shows of it. Fails for every other process: one
    // without an image (a kernel thread) stays unnamed.
    virtual ProcessResult<std::string> nameWithoutImage() = 0;
    // A 32-bit process on a 64-bit system.
    virtual ProcessResult<bool> isWow64() = 0;
    virtual ProcessResult<std::uint32_t> handleCount() = 0;
    virtual ProcessResult<MemoryCounters> memoryCounters() = 0;
    // The owning account in the platform's form (\\DOMAIN\account on Windows).
    virtual ProcessResult<std::string> owner() = 0;
    virtual ProcessResult<ProcessTimes> times() = 0;
};

using ProcessHandlePtr = std::unique_ptr<ProcessHandle>;

enum class WaitOutcome { Exited, TimedOut, Failed };

// Whether a process still runs, and its exit code once it has ended.
struct ExitState {
    bool running = true;
    // Once ended, where the system tells it (Linux tells only the parent).
    std::optional<std::uint32_t> code;
};

class ControlledProcess {
public:
    virtual ~ControlledProcess() = default;

    virtual std::uint32_t id() const = 0;
    // As ProcessHandle::startTime.
    virtual std::uint64_t startTime() const = 0;
    // Asks the process politely to close (its windows, or the platform's
    // standard close request). Never blocks.
    virtual void requestClose() = 0;
    virtual WaitOutcome waitForExit(std::chrono::milliseconds limit) = 0;
    virtual ProcessResult<ExitState> exitState() = 0;
    // Ends the process at once, with the exit code the system shows for a
    // process that still runs (the process's own code).
    virtual ProcessStatus terminate() = 0;
};

using ControlledProcessPtr = std::unique_ptr<ControlledProcess>;

}  // namespace qr::platform
