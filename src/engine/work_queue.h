#pragma once
// Work handed from other threads to one thread that waits for it: the
// headless scan loop's counterpart of a window's event queue. Work that is
// still queued when the queue goes is dropped, not run.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace qr {

class WorkQueue {
public:
    // Callable from any thread.
    void Post(std::function<void()> work);
    // Waits at most limit for work, then runs everything queued, in order,
    // on the calling thread; true when anything ran.
    bool RunFor(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace qr
