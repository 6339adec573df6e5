#pragma once
// Process events handed from the thread that receives them from the system
// to the thread that waits for them (ProcessEvents::Wait), for systems whose
// events arrive on a thread of their own. Bounded: a reader that falls far
// behind loses events, and is told so by one Overrun in their place.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace qr::platform {

class ProcessEventQueue {
public:
    explicit ProcessEventQueue(std::size_t capacity = 65536) : capacity_(capacity) {}

    // Receiving side. An event past the capacity is dropped and marked.
    void Push(const ProcessEvent& event);
    // The events can no longer be received: Wait hands over what came
    // before, then fails with the first error told from then on.
    void Fail(ProcessError error);

    // Waiting side: returns as soon as anything is there, after limit with
    // nothing, or at once after Interrupt (which a Wait that begins later
    // consumes, so an Interrupt just before the wait is not missed).
    ProcessResult<std::vector<ProcessEvent>> Wait(std::chrono::milliseconds limit);
    void Interrupt();

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ProcessEvent> events_;
    bool overrun_ = false;  // events were dropped since the last Wait
    bool interrupted_ = false;
    std::optional<ProcessError> failure_;
};

}  // namespace qr::platform
