#pragma once
// The desktop notices of scan-and-kill: each listed program a scan stops
// is told to the user ("Velmor Quietreaper stopped NAME" with the count),
// as often as KillNoticeLimiter allows. Whether to tell at all is read
// when scanning starts; what is left untold when scanning ends is told
// then. Where a notice is shown (the desktop's service, a tray balloon) is
// the caller's show function.

#include <chrono>
#include <functional>
#include <string>

#include "engine/kill_notice_limiter.h"
#include "engine/kill_outcome.h"

namespace qr {

// The setting that turns the notices off (0) or on (any other value, and
// when it is not stored): a REG_DWORD.
inline constexpr const char* kNotifyOnScanKillSetting = "NotifyOnScanKill";

inline constexpr const char* kKillNoticeApplication = "Velmor Quietreaper";

// "Velmor Quietreaper stopped NAME".
std::string KillNoticeSummary(const KillNotice& notice);
// "Stopped 1 time since scanning started", "Stopped 3 times since ...".
std::string KillNoticeBody(const KillNotice& notice);

class ScanKillNotices {
public:
    using Time = KillNoticeLimiter::Time;
    using Show = std::function<void(const KillNotice&)>;

    // wanted reads the setting; now is a monotonic clock.
    ScanKillNotices(std::function<bool()> wanted, std::function<Time()> now, Show show,
                    Time interval = std::chrono::minutes(1))
        : wanted_(std::move(wanted)), now_(std::move(now)), show_(std::move(show)), limiter_(interval) {}

    void Start();
    // A kill outcome of a scan: a listed program that closed or was
    // terminated counts; a kill that failed stopped nothing.
    void Outcome(const KillOutcome& outcome);
    // A listed program of this name was stopped another way (its exec
    // was refused): it counts as a kill does.
    void Stopped(const std::string& name);
    // Once a second while scanning runs: the counts whose minute is over.
    void Tick();
    void Stop();

private:
    std::function<bool()> wanted_;
    std::function<Time()> now_;
    Show show_;
    KillNoticeLimiter limiter_;
    bool enabled_ = false;
};

// What a scan session tells the notices with: whether they are wanted
// (asked at each start) and where one is shown.
struct KillNoticeParts {
    std::function<bool()> wanted;
    ScanKillNotices::Show show;
};

}  // namespace qr
