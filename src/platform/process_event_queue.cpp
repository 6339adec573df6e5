#include "platform/process_event_queue.h"

#include <utility>

namespace qr::platform {

void ProcessEventQueue::Push(const ProcessEvent& event) {
    {
        std::lock_guard lock(mutex_);
        if (events_.size() < capacity_)
            events_.push_back(event);
        else
            overrun_ = true;
    }
    changed_.notify_all();
}

void ProcessEventQueue::Fail(ProcessError error) {
    {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::move(error);
    }
    changed_.notify_all();
}

void ProcessEventQueue::Interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    changed_.notify_all();
}

ProcessResult<std::vector<ProcessEvent>> ProcessEventQueue::Wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return interrupted_ || overrun_ || failure_.has_value() || !events_.empty(); });
    interrupted_ = false;
    std::vector<ProcessEvent> events;
    events.swap(events_);
    if (overrun_) events.push_back({ProcessEvent::Kind::Overrun, 0});
    overrun_ = false;
    // What came before the failure is handed over first.
    if (events.empty() && failure_) return ProcessResult<std::vector<ProcessEvent>>::Failure(*failure_);
    return events;
}

}  // namespace qr::platform
