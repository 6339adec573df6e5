// How often scan-and-kill tells the desktop of the programs it stops, over
// a clock the test sets: the first stop of a name at once, then at most one
// notice a minute per name with the stops counted meanwhile, the rest when
// scanning ends; nothing when the setting is off or a kill stopped nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/kill_notice_limiter.h"
#include "engine/scan_kill_notices.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using Time = KillNoticeLimiter::Time;

TEST(KillNoticeLimiter, OneNoticeAMinutePerNameWithTheStopsCountedMeanwhile) {
    // Each step: at a time, a stop of a name (or, with no name, the due
    // notices), and what is shown then.
    struct Step {
        Time at;
        const char* stopped;
        std::vector<KillNotice> shown;
    };
    const std::vector<Step> steps = {
        {0s, "a.exe", {{"a.exe", 1}}},
        {2s, "a.exe", {}},
        {3s, "b.exe", {{"b.exe", 1}}},  // another name has its own minute
        {4s, "a.exe", {}},
        {59s, nullptr, {}},
        {60s, nullptr, {{"a.exe", 3}}},  // due at the minute without a further stop
        {61s, nullptr, {}},             // told once
        {70s, "a.exe", {}},
        {119s, "a.exe", {}},
        {120s, "a.exe", {{"a.exe", 6}}},  // a stop when the minute is over is told at once
        {200s, nullptr, {}},              // b.exe had nothing untold
    };
    KillNoticeLimiter limiter;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::seconds>(step.at).count());
        std::vector<KillNotice> shown;
        if (step.stopped != nullptr) {
            if (auto notice = limiter.Stopped(step.stopped, step.at)) shown.push_back(*notice);
        } else {
            shown = limiter.Due(step.at);
        }
        EXPECT_EQ(shown, step.shown);
    }
}

TEST(KillNoticeLimiter, WhatIsUntoldAtTheEndIsTakenOnceAndClearForgetsTheNames) {
    KillNoticeLimiter limiter;
    ASSERT_TRUE(limiter.Stopped("a.exe", 0s));
    EXPECT_FALSE(limiter.Stopped("a.exe", 1s));
    EXPECT_FALSE(limiter.Stopped("a.exe", 2s));
    EXPECT_EQ(limiter.TakePending(), (std::vector<KillNotice>{{"a.exe", 3}}));
    EXPECT_TRUE(limiter.TakePending().empty());
    // Taking them does not open a new minute: the next stop still waits.
    EXPECT_FALSE(limiter.Stopped("a.exe", 30s));
    limiter.Clear();
    EXPECT_EQ(limiter.Stopped("a.exe", 31s), (KillNotice{"a.exe", 1}));
}

KillOutcome Outcome(KillOutcomeKind kind, const std::string& name) {
    KillOutcome outcome;
    outcome.kind = kind;
    outcome.name = name;
    return outcome;
}

TEST(ScanKillNotices, StoppedProgramsAreToldWhileTheSettingIsOnAndTheRestAtTheEnd) {
    bool wanted = true;
    Time now = 0s;
    std::vector<KillNotice> shown;
    ScanKillNotices notices([&] { return wanted; }, [&] { return now; },
                            [&](const KillNotice& notice) { shown.push_back(notice); });
    notices.Start();
    // Kills that stopped nothing are not told; both ways of stopping are.
    notices.Outcome(Outcome(KillOutcomeKind::UnableToKill, "a.exe"));
    notices.Outcome(Outcome(KillOutcomeKind::NotKilled, "a.exe"));
    notices.Outcome(Outcome(KillOutcomeKind::Declined, "a.exe"));
    EXPECT_TRUE(shown.empty());
    notices.Outcome(Outcome(KillOutcomeKind::Terminated, "a.exe"));
    now = 5s;
    notices.Outcome(Outcome(KillOutcomeKind::Closed, "a.exe"));
    notices.Tick();
    EXPECT_EQ(shown, (std::vector<KillNotice>{{"a.exe", 1}}));
    notices.Stop();
    EXPECT_EQ(shown, (std::vector<KillNotice>{{"a.exe", 1}, {"a.exe", 2}}));

    // The setting is read when scanning starts again, and counts start anew.
    shown.clear();
    wanted = false;
    notices.Start();
    wanted = true;  // changed while scanning runs: this run keeps its answer
    notices.Outcome(Outcome(KillOutcomeKind::Terminated, "a.exe"));
    now = 100s;
    notices.Tick();
    notices.Stop();
    EXPECT_TRUE(shown.empty());
    notices.Start();
    notices.Outcome(Outcome(KillOutcomeKind::Terminated, "a.exe"));
    EXPECT_EQ(shown, (std::vector<KillNotice>{{"a.exe", 1}}));
}

TEST(ScanKillNotices, TheNoticeNamesTheProgramAndCountsItsStops) {
    EXPECT_EQ(KillNoticeSummary({"notepad.exe", 1}), "Velmor Quietreaper stopped notepad.exe");
    EXPECT_EQ(KillNoticeBody({"notepad.exe", 1}), "Stopped 1 time since scanning started");
    EXPECT_EQ(KillNoticeBody({"notepad.exe", 3}), "Stopped 3 times since scanning started");
}

}  // namespace
}  // namespace qr
