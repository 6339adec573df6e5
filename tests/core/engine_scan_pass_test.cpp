// Scan-and-kill passes over real processes: what a pass kills and counts,
// that names match exactly, and that scanning catches a process started
// after it began.
#include <gtest/gtest.h>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_clock.h"
#include "engine/scan_pass.h"
#include "engine_child_process.h"
#include "killing_scan_effects.h"

namespace qr::test {
namespace {

class ScanPassTest : public ::testing::Test {
protected:
    // The sleeper copied under a name unique to this run, so that no other
    // test's processes (nor another run's) are ever listed.
    std::string Sleeper(const std::string& stem = "qrscan") {
        const fs::path copy = folder.path() / (stem + "-" + std::to_string(OwnProcessId()) + ExecutableSuffix());
        if (!fs::exists(copy)) fs::copy_file(HelperPath("qr_helper_sleeper"), copy);
        return copy.string();
    }
    static std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }
    std::unique_ptr<ChildProcess> StartReady(const std::string& path) {
        auto child = std::make_unique<ChildProcess>(path, std::vector<std::string>{});
        EXPECT_TRUE(child->WaitForLine("ready")) << path;
        return child;
    }
    int Listed(const std::string& name) {
        int count = 0;
        for (int i = 0; i < engine.table().count; ++i) count += engine.table()[i].name == name;
        return count;
    }

    ScratchFolder folder;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};
    ScanKillEngine scan;
    std::vector<KillOutcome> outcomes;
    KillOutcomeCallback record = [this](const KillOutcome& o) { outcomes.push_back(o); };
};

TEST_F(ScanPassTest, TwoInstancesOfAListedNameAreKilledInOnePass) {
    const std::string sleeper = Sleeper();
    auto first = StartReady(sleeper);
    auto second = StartReady(sleeper);
    const std::string bystanderPath = Sleeper("qrbystander");
    auto bystander = StartReady(bystanderPath);
    scan.AddToScanList(NameOf(sleeper));

    const ScanPassResult result = RunScanPass(engine, scan, record);

    EXPECT_EQ(result.killed, 2);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const KillOutcome& o : outcomes) {
        EXPECT_EQ(o.kind, KillOutcomeKind::Closed) << KillOutcomeLine(o).value_or("");
        EXPECT_EQ(o.name, NameOf(sleeper));
    }
    EXPECT_NE(outcomes[0].processId, outcomes[1].processId);
    ASSERT_TRUE(first->WaitForExit().has_value());
    ASSERT_TRUE(second->WaitForExit().has_value());
    EXPECT_TRUE(bystander->Running()) << "a name not listed is left alone";
    // The pass ends with a full snapshot that no longer lists them.
    EXPECT_EQ(Listed(NameOf(sleeper)), 0);
    EXPECT_EQ(Listed(NameOf(bystanderPath)), 1);
    EXPECT_GT(result.seconds, 0.0);
}

TEST_F(ScanPassTest, NamesMatchOnlyWithTheirExactCase) {
    const std::string sleeper = Sleeper("QrCase");
    auto child = StartReady(sleeper);
    const std::string name = NameOf(sleeper);
    std::string upper = name, lower = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    scan.AddToScanList(upper);
    scan.AddToScanList(lower);
    scan.AddToScanList(name.substr(0, name.size() - 1));  // a prefix is not the name either

    const ScanPassResult result = RunScanPass(engine, scan, record);

    EXPECT_EQ(result.killed, 0);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(child->Running());
    EXPECT_EQ(Listed(name), 1);
}

TEST_F(ScanPassTest, AMatchThatExitsBeforeItsKillIsReportedAndStillCounted) {
    const std::string sleeper = Sleeper();
    auto child = StartReady(sleeper);
    scan.AddToScanList(NameOf(sleeper));
    ScanPass pass(engine, scan);
    ASSERT_EQ(pass.targets().size(), 1u);
    // Gone (and reaped) between the match and the kill.
    child->Kill();
    ASSERT_TRUE(child->WaitForExit().has_value());

    const auto outcomes = engine.KillProcesses(pass.targets(), nullptr, record);
    const ScanPassResult result = pass.Finish();
    EXPECT_EQ(result.killed, 1) << "a kill counts whatever its outcome";
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, KillOutcomeKind::UnableToKill) << KillOutcomeLine(outcomes[0]).value_or("");
    EXPECT_TRUE(KillOutcomeLine(outcomes[0]).has_value()) << "and it is reported";
    EXPECT_EQ(Listed(NameOf(sleeper)), 0);
}

TEST_F(ScanPassTest, AProcessStartedAfterScanningBeganIsKilledByTheNextPass) {
    const std::string sleeper = Sleeper();
    scan.AddToScanList(NameOf(sleeper));
    scan.frequency = 1;
    KillingEffects effects(engine, scan);
    ScanClock clock(scan, effects);
    clock.StartScan();
    auto tick = [&] {
        clock.OnScanTick();
        effects.RunAskedPass(clock);
    };
    tick();
    tick();  // the first pass: nothing runs yet
    ASSERT_TRUE(effects.outcomes.empty());

    auto child = StartReady(sleeper);
    tick();
    EXPECT_TRUE(child->Running()) << "no pass on the tick after one";
    tick();
    ASSERT_EQ(effects.outcomes.size(), 1u);
    EXPECT_EQ(effects.outcomes[0].processId, static_cast<std::uint32_t>(child->pid()));
    EXPECT_EQ(effects.outcomes[0].kind, KillOutcomeKind::Closed);
    EXPECT_TRUE(child->WaitForExit().has_value());
    EXPECT_EQ(clock.totalKilled, 1);
    EXPECT_EQ(effects.lines.back().rfind("Last Scan Data - 1 Processes Killed - Duration: ", 0), 0u)
        << effects.lines.back();
}

}  // namespace
}  // namespace qr::test
