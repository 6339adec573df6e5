#pragma once
// Asks the platform for a process's services on a thread of its own, so
// that a slow service manager never holds the window. One question at a
// time; a newer question replaces one that has not started yet.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/details_readers.h"

namespace qr {

class ServiceQueryWorker {
public:
    // answered runs on the worker's thread with the question's ticket.
    using Answered = std::function<void(std::uint64_t ticket, platform::ServicesAnswer answer)>;

    ServiceQueryWorker(platform::DetailsReaders& readers, Answered answered);
    // Waits for the question under way, which the platform bounds.
    ~ServiceQueryWorker();
    ServiceQueryWorker(const ServiceQueryWorker&) = delete;
    ServiceQueryWorker& operator=(const ServiceQueryWorker&) = delete;

    // Queues the question for processId; returns its ticket (increasing).
    std::uint64_t Ask(std::uint32_t processId);

private:
    void Run();

    platform::DetailsReaders& readers_;
    Answered answered_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::uint32_t> pending_;
    std::uint64_t ticket_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qr
