#include "engine/work_queue.h"

namespace qr {

void WorkQueue::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
    }
    posted_.notify_one();
}

bool WorkQueue::RunFor(std::chrono::milliseconds limit) {
    std::deque<std::function<void()>> taken;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        posted_.wait_for(lock, limit, [this] { return !queue_.empty(); });
        taken.swap(queue_);
    }
    // Run unlocked: the work may post more, which waits for the next call.
    for (auto& work : taken) work();
    return !taken.empty();
}

}  // namespace qr
