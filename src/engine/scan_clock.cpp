#include "engine/scan_clock.h"

#include "engine/scan_kill_texts.h"

namespace qr {

void ScanClock::OnScanTick() {
    if (engine_.autoStartPending) {
        engine_.autoStartPending = false;
        StartScan();
    }
    if (engine_.scanActive && !engine_.scanInProgress) {
        engine_.elapsedTicks += 1;
        effects_.SetNextScanPosition(engine_.elapsedTicks);
        if (engine_.elapsedTicks > engine_.frequency) {
            engine_.scanInProgress = true;
            effects_.StartPass();
        }
    } else {
        effects_.SetNextScanPosition(engine_.elapsedTicks);
    }
    statusTicks += 1;
    if (statusTicks > statusInterval) {
        effects_.Report({KilledSoFarText(totalKilled), false});
        statusTicks = 0;
    }
}

void ScanClock::StartScan() {
    engine_.respawns.Clear();
    engine_.scanActive = true;
    engine_.scanInProgress = false;
    totalKilled = 0;
    statusTicks = 0;
    effects_.ShowNextScan(true, engine_.frequency);
    effects_.SetNextScanPosition(0);
    effects_.Report({kScanStartText, true});
}

void ScanClock::StopScan() {
    engine_.scanActive = false;
    effects_.ShowNextScan(false, engine_.frequency);
    effects_.RefreshSoon();
    effects_.Report({kScanEndText, true});
}

bool ScanClock::PassFinished(int killed, double seconds) {
    effects_.Report({PassSummaryText(killed, seconds), false});
    engine_.scanInProgress = false;
    engine_.elapsedTicks = 0;
    if (killed <= 0) return false;
    totalKilled += killed;
    return true;
}

}  // namespace qr
