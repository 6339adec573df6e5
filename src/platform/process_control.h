#pragma once
// The process control role: asking processes to close, waiting for them and
// ending them, one at a time or as a batch that the system serves at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/process_error.h"
#include "platform/process_handle.h"

namespace qr::platform {

// Called on the waiting thread with a member's position among those waited
// for, as soon as it is seen to have exited.
using ExitNotice = std::function<void(std::size_t)>;

// Processes opened together to be ended together. The batch owns its
// members; a released member is closed and takes part in nothing after.
class ProcessBatch {
public:
    virtual ~ProcessBatch() = default;

    // Opens a process for ending it (with the debug privilege where the
    // system has one) and adds it. expectedStartTime, when not 0, is the
    // instance meant: another one under the id fails as Gone and is never
    // touched.
    virtual ProcessResult<ControlledProcess*> add(std::uint32_t id, std::uint64_t expectedStartTime) = 0;
    // Asks every member to close as ControlledProcess::requestClose does,
    // with one look at the display's windows for all of them. Never blocks
    // for long.
    virtual void requestCloseAll() = 0;
    // Waits until every member has exited or the limit has passed, for all
    // of them together; element i tells whether the i-th member (in the
    // order they were added, released ones left out) exited. onExit, when
    // given, hears i as soon as that member is seen to have exited.
    virtual std::vector<bool> waitForAllExit(std::chrono::milliseconds limit, const ExitNotice& onExit = {}) = 0;
    // Closes a member; it is no longer waited for.
    virtual void release(ControlledProcess* member) = 0;
};

class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // Opens one process for ending it.
    virtual ProcessResult<ControlledProcessPtr> openForControl(std::uint32_t id) = 0;
    virtual std::unique_ptr<ProcessBatch> newBatch() = 0;
    // Asks the windows of a process that could not be opened to close.
    // Sends nothing but window messages, so an unopened id is never signalled.
    virtual void requestWindowsClose(std::uint32_t id) = 0;
};

// The wait of a batch for systems that have no better way than one process
// after the other: a short wait on the first one still running stands in
// for a wait on all.
std::vector<bool> WaitForAllInTurn(const std::vector<ControlledProcess*>& members, std::chrono::milliseconds limit,
                                   const ExitNotice& onExit);

}  // namespace qr::platform
