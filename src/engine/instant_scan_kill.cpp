#include "engine/instant_scan_kill.h"

#include "engine/process_engine.h"

namespace qr {

std::optional<std::string> InstantScanKill::Start(const std::vector<std::string>& names, OnBatch onBatch) {
    Stop();
    auto events = engine_.processes().openProcessEvents();
    if (!events) return engine_.facts().errorText(events.error());
    onBatch_ = std::move(onBatch);
    const std::uint64_t run = ++run_;
    reader_ = std::make_unique<InstantScanReader>(engine_, names, std::move(*events), [this, run](InstantBatch batch) {
        post_([this, run, batch = std::move(batch)] {
            if (run != run_ || !reader_) return;
            platform::SystemFacts& facts = engine_.facts();
            if (!batch.failure) return onBatch_(batch, facts.monotonicNow());
            InstantBatch told = batch;
            told.failureReason = facts.errorText(*batch.failure);
            onBatch_(told, facts.monotonicNow());
        });
    });
    return std::nullopt;
}

void InstantScanKill::Stop() {
    if (!reader_) return;
    reader_->Stop();
    reader_.reset();
    ++run_;
}

}  // namespace qr
