#include "engine/instant_scan_reader.h"

#include <chrono>

namespace qr {

namespace {

// The longest single wait for events; Stop interrupts it.
constexpr std::chrono::milliseconds kWaitLimit{1000};

}  // namespace

InstantScanReader::InstantScanReader(ProcessEngine& engine, const std::vector<std::string>& names,
                                     std::unique_ptr<platform::ProcessEvents> events, Deliver deliver)
    : matcher_(engine, names), events_(std::move(events)), deliver_(std::move(deliver)) {
    thread_ = std::thread([this] { Run(); });
}

InstantScanReader::~InstantScanReader() { Stop(); }

void InstantScanReader::Stop() {
    stopping_ = true;
    events_->Interrupt();
    if (thread_.joinable()) thread_.join();
}

void InstantScanReader::Run() {
    while (!stopping_) {
        auto got = events_->Wait(kWaitLimit);
        InstantBatch batch;
        if (!got) {
            batch.failure = got.error();
            deliver_(std::move(batch));
            return;
        }
        for (const platform::ProcessEvent& event : *got) {
            if (event.kind == platform::ProcessEvent::Kind::Overrun) {
                batch.overrun = true;
                continue;
            }
            if (auto match = matcher_.Match(event.processId)) batch.matches.push_back(std::move(*match));
        }
        if (batch.overrun || !batch.matches.empty()) deliver_(std::move(batch));
    }
}

}  // namespace qr
