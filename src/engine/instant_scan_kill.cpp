#include "engine/instant_scan_kill.h"

#include "engine/process_engine.h"

namespace qr {

std::optional<std::string> InstantScanKill::Start(const std::vector<std::string>& names, OnBatch onBatch) {
    Stop();
    auto events = engine_.processes().openProcessEvents();
    if (!events) return events.error().text;
    onBatch_ = std::move(onBatch);
    const std::uint64_t run = ++run_;
    reader_ = std::make_unique<InstantScanReader>(engine_, names, std::move(*events), [this, run](InstantBatch batch) {
        post_([this, run, batch = std::move(batch)] {
            if (run != run_ || !reader_) return;
            onBatch_(batch, engine_.facts().monotonicNow());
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
