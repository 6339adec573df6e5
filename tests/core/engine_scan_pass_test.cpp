// Scan-and-kill passes over real processes: what a pass kills and counts,
// that names match exactly, and that scanning catches a process started
// after it began. Each runs with the system's names-only listing and
// without it (each process opened, as where the system has none).
#include <gtest/gtest.h>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_session.h"
#include "platform/process_names.h"
#include "engine_child_process.h"
#include "killing_scan_effects.h"

namespace qr::test {
namespace {

class ScanPassTest : public ::testing::TestWithParam<bool> {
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
    // In a snapshot taken now.
    int Listed(const std::string& name) {
        engine.TakeSnapshot(false);
        int count = 0;
        for (int i = 0; i < engine.table().count; ++i) count += engine.table()[i].name == name;
        return count;
    }

    ScratchFolder folder;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    std::unique_ptr<platform::ProcessNames> names = GetParam() ? platform::OpenProcessNames() : nullptr;
    ProcessEngine engine{EngineRolesOf(owned->roles()), {}, names.get()};
    ScanKillEngine scan;
    KillingEffects effects{engine};
    ScanSession session{engine, scan, effects};
    std::vector<KillOutcome> outcomes;
    KillOutcomeCallback record = [this](const KillOutcome& o) { outcomes.push_back(o); };
};

TEST_P(ScanPassTest, TwoInstancesOfAListedNameAreKilledInOnePass) {
    const std::string sleeper = Sleeper();
    auto first = StartReady(sleeper);
    auto second = StartReady(sleeper);
    const std::string bystanderPath = Sleeper("qrbystander");
    auto bystander = StartReady(bystanderPath);
    scan.AddToScanList(NameOf(sleeper));

    EXPECT_TRUE(session.RunPass(record));

    EXPECT_EQ(session.TotalKilled(), 2);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const KillOutcome& o : outcomes) {
        EXPECT_EQ(o.kind, KillOutcomeKind::Closed) << KillOutcomeLine(o).value_or("");
        EXPECT_EQ(o.name, NameOf(sleeper));
    }
    EXPECT_NE(outcomes[0].processId, outcomes[1].processId);
    ASSERT_TRUE(first->WaitForExit().has_value());
    ASSERT_TRUE(second->WaitForExit().has_value());
    EXPECT_TRUE(bystander->Running()) << "a name not listed is left alone";
    EXPECT_EQ(Listed(NameOf(sleeper)), 0);
    EXPECT_EQ(Listed(NameOf(bystanderPath)), 1);
    EXPECT_EQ(effects.lines.back().rfind("Last Scan Data - 2 Processes Killed - Duration: ", 0), 0u)
        << effects.lines.back();
}

TEST_P(ScanPassTest, NamesMatchOnlyWithTheirExactCase) {
    const std::string sleeper = Sleeper("QrCase");
    auto child = StartReady(sleeper);
    const std::string name = NameOf(sleeper);
    std::string upper = name, lower = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    scan.AddToScanList(upper);
    scan.AddToScanList(lower);
    scan.AddToScanList(name.substr(0, name.size() - 1));  // a prefix is not the name either

    EXPECT_FALSE(session.RunPass(record));

    EXPECT_EQ(session.TotalKilled(), 0);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(child->Running());
    EXPECT_EQ(Listed(name), 1);
}

TEST_P(ScanPassTest, AMatchThatExitsBeforeItsKillIsReportedAndStillCounted) {
    const std::string sleeper = Sleeper();
    auto child = StartReady(sleeper);
    scan.AddToScanList(NameOf(sleeper));
    const auto pass = session.BeginPass();
    ASSERT_EQ(pass->targets().size(), 1u);
    // Gone (and reaped) between the match and the kill.
    child->Kill();
    ASSERT_TRUE(child->WaitForExit().has_value());

    const auto outcomes = engine.KillProcesses(pass->targets(), nullptr, record);
    EXPECT_TRUE(session.EndPass(*pass));
    EXPECT_EQ(session.TotalKilled(), 1) << "a kill counts whatever its outcome";
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, KillOutcomeKind::UnableToKill) << KillOutcomeLine(outcomes[0]).value_or("");
    EXPECT_TRUE(KillOutcomeLine(outcomes[0]).has_value()) << "and it is reported";
    EXPECT_EQ(Listed(NameOf(sleeper)), 0);
}

TEST_P(ScanPassTest, AProcessStartedAfterScanningBeganIsKilledByTheNextPass) {
    const std::string sleeper = Sleeper();
    scan.AddToScanList(NameOf(sleeper));
    scan.frequency = 1;
    session.StartScan();
    auto tick = [&] {
        session.OnScanTick();
        effects.RunAskedPass(session);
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
    EXPECT_EQ(session.TotalKilled(), 1);
    EXPECT_EQ(effects.lines.back().rfind("Last Scan Data - 1 Processes Killed - Duration: ", 0), 0u)
        << effects.lines.back();
}

INSTANTIATE_TEST_SUITE_P(Listings, ScanPassTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NamesOnly" : "EachOpened"; });

}  // namespace
}  // namespace qr::test
