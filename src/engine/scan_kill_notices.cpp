#include "engine/scan_kill_notices.h"

namespace qr {

std::string KillNoticeSummary(const KillNotice& notice) {
    return std::string(kKillNoticeApplication) + " stopped " + notice.name;
}

std::string KillNoticeBody(const KillNotice& notice) {
    return "Stopped " + std::to_string(notice.count) + (notice.count == 1 ? " time" : " times") +
           " since scanning started";
}

void ScanKillNotices::Start() {
    limiter_.Clear();
    enabled_ = wanted_ ? wanted_() : false;
}

void ScanKillNotices::Outcome(const KillOutcome& outcome) {
    if (outcome.kind != KillOutcomeKind::Closed && outcome.kind != KillOutcomeKind::Terminated) return;
    Stopped(outcome.name);
}

void ScanKillNotices::Stopped(const std::string& name) {
    if (!enabled_ || name.empty()) return;
    if (auto notice = limiter_.Stopped(name, now_())) show_(*notice);
}

void ScanKillNotices::Tick() {
    if (!enabled_) return;
    for (const KillNotice& notice : limiter_.Due(now_())) show_(notice);
}

void ScanKillNotices::Stop() {
    if (!enabled_) return;
    for (const KillNotice& notice : limiter_.TakePending()) show_(notice);
    enabled_ = false;
}

}  // namespace qr
