#include "details/service_query_worker.h"

namespace qr {

ServiceQueryWorker::ServiceQueryWorker(platform::DetailsReaders& readers, Answered answered)
    : readers_(readers), answered_(std::move(answered)), thread_([this] { Run(); }) {}

ServiceQueryWorker::~ServiceQueryWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        pending_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t ServiceQueryWorker::Ask(std::uint32_t processId) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = processId;
        ticket = ++ticket_;
    }
    wake_.notify_one();
    return ticket;
}

void ServiceQueryWorker::Run() {
    for (;;) {
        std::uint32_t processId = 0;
        std::uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
            if (stopping_) return;
            processId = *pending_;
            ticket = ticket_;
            pending_.reset();
        }
        answered_(ticket, readers_.queryServices(processId));
    }
}

}  // namespace qr
