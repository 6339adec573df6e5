#pragma once
// The processes role: which processes run, opening one to read it, and the
// kernel's reports of programs started.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/process_error.h"
#include "platform/process_handle.h"
#include "platform/process_sampler.h"
#include "platform/result.h"

namespace qr::platform {

// The kernel's report of a program started in a process (an exec), or that
// reports were lost (the reader fell behind) and some execs went unseen.
struct ProcessEvent {
    enum class Kind { Exec, Overrun };
    Kind kind = Kind::Exec;
    std::uint32_t processId = 0;  // the process (not thread) that ran the exec
};

// A subscription to the kernel's process events while this object lives.
class ProcessEvents {
public:
    virtual ~ProcessEvents() = default;
    // Waits at most limit for events; an empty list when none came. Fails
    // once the events can no longer be read.
    virtual ProcessResult<std::vector<ProcessEvent>> Wait(std::chrono::milliseconds limit) = 0;
    // Makes a Wait that runs on another thread (or the next one) return at
    // once, with what has come so far; callable from any thread.
    virtual void Interrupt() = 0;
};

class Processes {
public:
    virtual ~Processes() = default;

    // The ids of every process, in system order.
    virtual ProcessResult<std::vector<std::uint32_t>> enumerateProcessIds() = 0;
    // Opens a process for reading every attribute.
    virtual ProcessResult<ProcessHandlePtr> openProcess(std::uint32_t id) = 0;
    // Opens as openProcess does; when that is refused, tries once more with
    // the debug privilege where the system has one.
    virtual ProcessResult<ProcessHandlePtr> openProcessWithPrivilege(std::uint32_t id) = 0;
    // The id of this program's own process.
    virtual std::uint32_t ownProcessId() const = 0;
    // The image path of a process (as ProcessHandle::imagePath gives it)
    // read without opening the process: a quick look for a filter, which
    // says nothing about which instance of the id it read; act only through
    // a handle opened afterwards.
    virtual ProcessResult<std::string> peekImagePath(std::uint32_t id) = 0;
    // The id of the process that started this one.
    virtual ProcessResult<std::uint32_t> parentProcessId(std::uint32_t id) = 0;
    // The kernel's process events; fails where they cannot be had: not
    // supported (no such facility here) or access denied.
    virtual ProcessResult<std::unique_ptr<ProcessEvents>> openProcessEvents() = 0;

    // Opens a process that openProcess refuses, for reading what every user
    // may see of it (name, owner, times, memory) to list it; ending it goes
    // through the control role, which refuses it. Systems that cannot keep
    // this default, which refuses it again.
    virtual ProcessResult<ProcessHandlePtr> openProcessToList(std::uint32_t id) { return openProcess(id); }
    // Reads the changing values of any process for a live list; null where
    // the system has no such reader.
    virtual ProcessSampler* processSampler() { return nullptr; }
};

}  // namespace qr::platform
