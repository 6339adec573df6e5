// Scan-and-kill at exec time over the kernel's real exec events and real
// helpers: a listed program started while scanning runs is killed without
// waiting for a pass, others are left alone, a burst is killed whole, and
// with the setting off scanning is the passes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/instant_scan_kill.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_session.h"
#include "engine/scan_kill_texts.h"
#include "engine/work_queue.h"
#include "engine_child_process.h"
#include "fake_platform.h"
#include "killing_scan_effects.h"

namespace qr::test {
namespace {

class InstantScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto probe = owned->roles().processes.openProcessEvents();
        if (!probe)
            GTEST_SKIP() << "the kernel's exec events cannot be had here (" << probe.error().text
                         << "), so there is no kill at exec time to test";
        scan.frequency = 3600;
    }
    void TearDown() override {
        if (session.Active()) session.StopScan();
    }
    // The sleeper copied under a name unique to this run.
    std::string Sleeper(const std::string& stem) {
        const fs::path copy = folder.path() / (stem + "-" + std::to_string(getpid()));
        if (!fs::exists(copy)) fs::copy_file(HelperPath("qr_helper_sleeper"), copy);
        return copy.string();
    }
    static std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }
    // Runs what the reader handed over (and the passes it asked for) until
    // done() or the limit; true when done.
    template <typename Done>
    bool RunUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            handedOver.RunFor(std::chrono::milliseconds(50));
            effects.RunAskedPass(session);
        }
        return done();
    }
    bool Killed(pid_t pid) const { return effects.Killed(static_cast<std::uint32_t>(pid)); }

    ScratchFolder folder;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};
    ScanKillEngine scan;
    WorkQueue handedOver;
    KillingEffects effects{engine};
    ScanSession session{engine, scan, effects,
                        ScanSessionOptions{[this](std::function<void()> work) { handedOver.Post(std::move(work)); }}};
};

TEST_F(InstantScanTest, AListedProgramIsKilledAtItsExecAndAnUnlistedOneIsLeftAlone) {
    const std::string listedPath = Sleeper("qrinstant");
    const std::string otherPath = Sleeper("qrinstant-other");
    scan.AddToScanList(NameOf(listedPath));
    session.StartScan();
    ASSERT_TRUE(session.InstantRunning()) << ::testing::PrintToString(effects.lines);

    ChildProcess other(otherPath, {});
    ASSERT_TRUE(other.WaitForLine("ready"));
    ChildProcess listed(listedPath, {});
    ASSERT_TRUE(listed.started());
    ASSERT_TRUE(RunUntil([&] { return Killed(listed.pid()); })) << ::testing::PrintToString(effects.lines);

    EXPECT_TRUE(listed.WaitForExit().has_value());
    ASSERT_EQ(effects.outcomes.size(), 1u);
    EXPECT_EQ(effects.outcomes[0].kind, KillOutcomeKind::Closed);
    EXPECT_TRUE(effects.HasLineStarting("    Process " + NameOf(listedPath) + " (Id: " + std::to_string(listed.pid()) +
                                        ") Killed by Sending Message WM_CLOSE - Duration: "))
        << ::testing::PrintToString(effects.lines);
    EXPECT_EQ(session.TotalKilled(), 1) << "counted as a pass counts";
    EXPECT_TRUE(other.Running()) << "a name not listed is left alone";
    for (const std::string& line : effects.lines) EXPECT_EQ(line.find("Last Scan Data"), std::string::npos) << line;
    EXPECT_TRUE(session.KillsUnderway() == 0) << "an ended kill leaves nothing behind";

    // Stopped, the reader is gone: a listed program started now runs on.
    session.StopScan();
    EXPECT_FALSE(session.InstantRunning());
}

TEST_F(InstantScanTest, TwoHundredListedProgramsStartedInABurstAreAllKilled) {
    const std::string listedPath = Sleeper("qrburst");
    scan.AddToScanList(NameOf(listedPath));
    session.StartScan();
    ASSERT_TRUE(session.InstantRunning());

    std::vector<std::unique_ptr<ChildProcess>> burst;
    for (int i = 0; i < 200; ++i) {
        burst.push_back(std::make_unique<ChildProcess>(listedPath, std::vector<std::string>{}));
        ASSERT_TRUE(burst.back()->started());
    }
    const auto allKilled = [&] {
        return std::all_of(burst.begin(), burst.end(), [&](const auto& child) { return Killed(child->pid()); });
    };
    // Events lost in the burst bring a pass at once, which kills the rest.
    ASSERT_TRUE(RunUntil(allKilled, std::chrono::seconds(60))) << effects.outcomes.size() << " killed";
    std::set<std::uint32_t> ids;
    for (const KillOutcome& outcome : effects.outcomes) {
        EXPECT_EQ(outcome.kind, KillOutcomeKind::Closed) << KillOutcomeLine(outcome).value_or("");
        EXPECT_TRUE(ids.insert(outcome.processId).second) << "killed twice: " << outcome.processId;
    }
    for (const auto& child : burst) EXPECT_TRUE(child->WaitForExit().has_value()) << child->pid();
    EXPECT_EQ(session.TotalKilled(), 200);
}

TEST_F(InstantScanTest, WithTheSettingOffScanningIsThePassesAlone) {
    const std::string listedPath = Sleeper("qrpassonly");
    scan.AddToScanList(NameOf(listedPath));
    scan.instantScanKill = false;
    scan.frequency = 1;
    session.StartScan();
    EXPECT_FALSE(session.InstantRunning());

    ChildProcess listed(listedPath, {});
    ASSERT_TRUE(listed.WaitForLine("ready"));
    session.OnScanTick();
    effects.RunAskedPass(session);
    EXPECT_TRUE(listed.Running()) << "no pass on the first tick";
    EXPECT_TRUE(effects.outcomes.empty());
    session.OnScanTick();
    effects.RunAskedPass(session);
    EXPECT_TRUE(Killed(listed.pid()));
    EXPECT_EQ(effects.lines.back().rfind("Last Scan Data - 1 Processes Killed - Duration: ", 0), 0u)
        << ::testing::PrintToString(effects.lines);
}

// With exec events read without loss, passes that find nothing come ever
// further apart, never beyond ten times the frequency, and a lost event
// brings a pass at once and the frequency back.
TEST_F(InstantScanTest, EmptyPassesAreSpacedOutUntilAnEventIsLost) {
    ScanSessionOptions options{[this](std::function<void()> work) { handedOver.Post(std::move(work)); }, true};
    ScanSession spaced(engine, scan, effects, std::move(options));
    scan.AddToScanList("qr-spacing-nothing-runs-by-this-name");
    scan.frequency = 2;
    spaced.StartScan();
    ASSERT_TRUE(spaced.InstantRunning());
    std::vector<int> passTicks;
    auto tick = [&](int at) {
        spaced.OnScanTick();
        if (effects.passAsked) passTicks.push_back(at);
        effects.RunAskedPass(spaced);
    };
    int at = 0;
    for (; at < 80; ++at) tick(at);
    // Waits of 2 (+1 for the tick after each pass), then 4, 8, 16 capped at 20.
    EXPECT_EQ(passTicks, (std::vector<int>{2, 7, 16, 33, 54, 75})) << ::testing::PrintToString(passTicks);
    EXPECT_EQ(spaced.PassInterval(), 20);

    InstantBatch lost;
    lost.overrun = true;
    spaced.OnInstantBatch(lost, std::chrono::seconds(1));
    EXPECT_EQ(spaced.PassInterval(), 2) << "the frequency at once";
    EXPECT_TRUE(effects.passAsked) << "and a pass at once";
    effects.RunAskedPass(spaced);
    passTicks.clear();
    for (int end = at + 8; at < end; ++at) tick(at);
    EXPECT_EQ(passTicks.front(), 82) << ::testing::PrintToString(passTicks);
    spaced.StopScan();
}

// A system without exec events (the fake platform keeps the interface's
// default): scanning is the passes alone, and each start says so once.
TEST(InstantScanUnavailable, EachScanStartSaysOnceThatThePassesAloneKill) {
    FakePlatform platform;
    ProcessEngine engine(EngineRolesFrom(platform));
    ScanKillEngine scan;
    scan.AddToScanList("a.exe");
    WorkQueue handedOver;
    KillingEffects effects(engine);
    ScanSession session(engine, scan, effects,
                        ScanSessionOptions{[&](std::function<void()> work) { handedOver.Post(std::move(work)); }});
    const std::string said = "Instant Scan and Kill not available (system text 3): listed processes are killed by the "
                             "periodic scans only";
    for (int start = 0; start < 2; ++start) {
        effects.lines.clear();
        session.StartScan();
        for (int tick = 0; tick < 3; ++tick) session.OnScanTick();
        session.StopScan();
        EXPECT_EQ(std::count(effects.lines.begin(), effects.lines.end(), said), 1)
            << ::testing::PrintToString(effects.lines);
        EXPECT_FALSE(session.InstantRunning());
    }
    scan.instantScanKill = false;
    effects.lines.clear();
    session.StartScan();
    session.StopScan();
    EXPECT_EQ(std::count(effects.lines.begin(), effects.lines.end(), said), 0) << "turned off, nothing is missing";
}

}  // namespace
}  // namespace qr::test
