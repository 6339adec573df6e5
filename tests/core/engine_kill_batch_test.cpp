// Many real processes killed as one batch: one grace period for all, each
// outcome with its own duration, and the program's own process left alone.
#include <gtest/gtest.h>

#include "engine/kill_batch.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine_child_process.h"
#include "process_crowd.h"

namespace qr::test {
namespace {

class BatchKill : public ::testing::Test {
protected:
    // A helper copied under a name unique to this run, so that tests that
    // kill by name elsewhere never meet these.
    std::string Copy(const std::string& helper) {
        const fs::path copy = folder.path() / (helper + "-" + std::to_string(OwnProcessId()) + ExecutableSuffix());
        if (!fs::exists(copy)) fs::copy_file(HelperPath(helper), copy);
        return copy.string();
    }
    // The listed processes of a name, in table order.
    std::vector<KillTarget> Listed(const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        std::vector<KillTarget> targets;
        for (int i = 0; i < engine.table().count; ++i)
            if (engine.table()[i].name == name) targets.push_back({engine.table()[i].processId, 0});
        return targets;
    }

    ScratchFolder folder;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    const platform::PlatformRoles system = owned->roles();
    ProcessEngine engine{EngineRolesOf(system)};
};

TEST_F(BatchKill, ThreeHundredProcessesThatIgnoreTheRequestShareOneGracePeriod) {
    ProcessCrowd crowd;
    const std::string stubborn = Copy("qr_helper_stubborn");
    ASSERT_TRUE(crowd.Start(stubborn, 300)) << crowd.startError();
    ASSERT_TRUE(crowd.WaitAllReady());
    engine.TakeSnapshot(true);
    const auto targets = Listed(stubborn);
    ASSERT_EQ(targets.size(), 300u);

    std::size_t delivered = 0;
    const auto outcomes = engine.KillProcesses(targets, nullptr, [&](const KillOutcome& o) {
        EXPECT_EQ(o.processId, targets[delivered].processId) << "handed on in the given order";
        ++delivered;
    });
    EXPECT_EQ(delivered, 300u);
    ASSERT_EQ(outcomes.size(), 300u);
    for (const KillOutcome& o : outcomes) {
        EXPECT_EQ(o.kind, KillOutcomeKind::Terminated) << KillOutcomeLine(o).value_or("");
        EXPECT_GE(o.durationMs, kKillGraceMilliseconds);
        // One grace period per process would make the later ones wait minutes.
        EXPECT_LT(o.durationMs, 5000) << KillOutcomeLine(o).value_or("");
    }
    ASSERT_TRUE(crowd.WaitAllEnded());
    for (const ExitStatus& status : crowd.endStatuses()) EXPECT_TRUE(EndedByForce(status)) << Describe(status);
}

TEST_F(BatchKill, AProcessThatTakesItsTimeToCloseIsClosedWithItsOwnDuration) {
    ProcessCrowd crowd;
    const std::string stubborn = Copy("qr_helper_stubborn");
    const std::string slow = Copy("qr_helper_slow_closer");
    ASSERT_TRUE(crowd.Start(stubborn, 3) && crowd.Start(slow, 1, {"800"}) && crowd.Start(stubborn, 3));
    ASSERT_TRUE(crowd.WaitAllReady());
    engine.TakeSnapshot(true);
    auto targets = Listed(stubborn);
    ASSERT_EQ(targets.size(), 6u);
    const auto slowTargets = Listed(slow);
    ASSERT_EQ(slowTargets.size(), 1u);
    targets.insert(targets.begin() + 3, slowTargets[0]);

    const auto outcomes = engine.KillProcesses(targets, nullptr);
    ASSERT_EQ(outcomes.size(), 7u);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const KillOutcome& o = outcomes[i];
        EXPECT_EQ(o.processId, targets[i].processId);
        if (i == 3) {
            EXPECT_EQ(o.kind, KillOutcomeKind::Closed) << KillOutcomeLine(o).value_or("");
            EXPECT_GE(o.durationMs, 800);
            EXPECT_LT(o.durationMs, kKillGraceMilliseconds) << "its own time, not the end of the grace period";
        } else {
            EXPECT_EQ(o.kind, KillOutcomeKind::Terminated) << KillOutcomeLine(o).value_or("");
            EXPECT_GE(o.durationMs, kKillGraceMilliseconds);
        }
    }
    EXPECT_TRUE(crowd.WaitAllEnded());
}

TEST_F(BatchKill, ItsOwnProcessIsSkippedAndTheRestOfTheBatchKilled) {
    ProcessCrowd crowd;
    const std::string sleeper = Copy("qr_helper_sleeper");
    ASSERT_TRUE(crowd.Start(sleeper, 2));
    ASSERT_TRUE(crowd.WaitAllReady());
    engine.TakeSnapshot(true);
    auto targets = Listed(sleeper);
    ASSERT_EQ(targets.size(), 2u);
    targets.insert(targets.begin() + 1, KillTarget{OwnProcessId(), 0});

    const auto outcomes = engine.KillProcesses(targets, nullptr);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(KillOutcomeLine(outcomes[1]), "Unable to Kill Process (Id: " + std::to_string(OwnProcessId()) +
                                                ") - Reason: Velmor Quietreaper does not kill its own process");
    EXPECT_EQ(outcomes[0].kind, KillOutcomeKind::Closed);
    EXPECT_EQ(outcomes[2].kind, KillOutcomeKind::Closed);
    EXPECT_TRUE(crowd.WaitAllEnded());
}

}  // namespace
}  // namespace qr::test
