#pragma once
// A scan pass's owner that shows nothing, for benchmarks of the passes
// themselves: lines go nowhere and kills at exec end at once.

#include <functional>
#include <vector>

#include "engine/scan_session.h"

namespace qr::bench {

class QuietEffects final : public ScanEffects {
public:
    void Report(const ScanReport&) override {}
    void ShowNextScan(bool, int) override {}
    void SetNextScanPosition(int) override {}
    void StartPass() override {}
    void RefreshSoon() override {}
    void KillInstantly(const std::vector<KillTarget>&, std::function<void()> ended) override { ended(); }
};

}  // namespace qr::bench
