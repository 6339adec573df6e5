// The kill engine on this machine's real processes: small helper programs
// that close on the polite request or ignore it.
#include "engine_real_kill.h"

namespace qr::test {
namespace {

TEST_F(RealKill, AProcessThatClosesOnRequestIsKilledByTheCloseMessage) {
    auto child = StartHelper("qr_helper_sleeper");
    if (!SnapshotWith(*child)) return;
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    const std::string line = KillLine(*child, &confirmation);  // closing needs no confirmation
    const std::string pattern = "Process " + Own("qr_helper_sleeper") + " \\(Id: " + std::to_string(child->pid()) +
                                "\\) Killed by Sending Message WM_CLOSE - Duration: (\\d+) msec";
    EXPECT_GE(DurationIn(line, pattern), 0) << line;
    EXPECT_TRUE(confirmation.asked.empty());
    auto status = child->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(ExitedWith(status, 0)) << "it ended on its own close request";
}

TEST_F(RealKill, AProcessThatIgnoresTheRequestIsTerminatedAfterTheGracePeriod) {
    auto child = StartHelper("qr_helper_stubborn");
    if (!SnapshotWith(*child)) return;
    const std::string line = KillLine(*child);
    const std::string pattern = "Process " + Own("qr_helper_stubborn") + " \\(Id: " + std::to_string(child->pid()) +
                                "\\) Killed using TerminateProcess Function - Duration: (\\d+) msec";
    EXPECT_GE(DurationIn(line, pattern), kKillGraceMilliseconds) << line;
    auto status = child->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(EndedByForce(status));
}

TEST_F(RealKill, ACancelledConfirmationLeavesItRunningAndReportsNothing) {
    auto child = StartHelper("qr_helper_stubborn");
    if (!SnapshotWith(*child)) return;
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    const KillOutcome outcome = engine.KillOneProcess(Id(*child), &confirmation);
    EXPECT_EQ(outcome.kind, KillOutcomeKind::Declined);
    ASSERT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(confirmation.asked[0].dialog, "terminate");
    EXPECT_EQ(confirmation.asked[0].name, Own("qr_helper_stubborn"));
    EXPECT_TRUE(child->Running());
}

TEST_F(RealKill, AnUnlistedProcessIsAskedToCloseAndReportedAsNotRetrieved) {
    engine.TakeSnapshot(true);
    auto child = StartHelper("qr_helper_sleeper");
    ASSERT_EQ(engine.FindEntry(Id(*child)), -1);
    EXPECT_EQ(KillLine(*child),
              "Unable to Retrieve Process Data (Id: " + std::to_string(child->pid()) + ") !!! End of Job ... ");
    EXPECT_TRUE(child->WaitForExit()) << "the close request still reached it";
}

}  // namespace
}  // namespace qr::test
