// The kill engine's rules over the in-memory platform: the order of the
// steps, every outcome text, the durations from the clock, the
// confirmation, reporting, and a reused process id.
#include <gtest/gtest.h>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

class KillRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine.outputTarget = &output;
        engine.eventWriter = &events;
    }
    // Lists the processes added so far, as callers do before they kill.
    void Snapshot() { ASSERT_GT(engine.TakeSnapshot(true), 0); }

    // The one outcome line, checked to have gone to both places.
    std::string OnlyOutcome() {
        EXPECT_EQ(events.rows.size(), 1u);
        EXPECT_EQ(output.lines.size(), 1u);
        if (events.rows.size() != 1 || output.lines.size() != 1) return {};
        EXPECT_EQ(output.lines[0], (RecordedLine{events.rows[0], true}));
        return events.rows[0];
    }

    FakePlatform platform;
    ProcessEngine engine{platform};
    RecordingOutput output;
    RecordingEvents events;
};

TEST_F(KillRules, AProcessThatClosesIsReportedWithTheCloseMessageAndNeverTerminated) {
    for (bool confirm : {false, true}) {
        FakePlatform platform;
        FakeProcess& p = platform.AddOnC(100, "editor.exe");
        p.closeDelay = 40ms;
        ProcessEngine engine(platform);
        RecordingEvents events;
        ScriptedConfirmation confirmation(ConfirmResult::Cancel);
        engine.eventWriter = &events;
        engine.confirmation = &confirmation;
        engine.TakeSnapshot(true);

        engine.KillOneProcess(100, confirm);
        EXPECT_EQ(events.rows, std::vector<std::string>{
                                   "Process editor.exe (Id: 100) Killed by Sending Message WM_CLOSE - Duration: "
                                   "40 msec"});
        EXPECT_EQ(p.closeRequests, 1);
        EXPECT_EQ(p.terminations, 0);
        EXPECT_TRUE(confirmation.asked.empty());
        EXPECT_EQ(platform.lastAccess, platform::ProcessAccess::Kill);
    }
}

TEST_F(KillRules, AProcessThatIgnoresTheCloseRequestIsTerminatedAfterTheGracePeriod) {
    FakeProcess& p = platform.AddOnC(200, "stubborn.exe");
    p.closesOnRequest = false;
    Snapshot();
    engine.KillOneProcess(200, false);
    EXPECT_EQ(OnlyOutcome(),
              "Process stubborn.exe (Id: 200) Killed using TerminateProcess Function - Duration: 1250 msec");
    EXPECT_EQ(p.closeRequests, 1);
    EXPECT_EQ(p.terminations, 1);
    EXPECT_EQ(p.terminatedWith, platform::kStillActive) << "terminated with its own exit code";
    EXPECT_FALSE(p.alive);
}

TEST_F(KillRules, AFailedWaitAlsoLeadsToTermination) {
    FakeProcess& p = platform.AddOnC(201, "odd.exe");
    p.waitFails = true;
    p.exitCodeWhileRunning = 7;
    Snapshot();
    engine.KillOneProcess(201, false);
    EXPECT_EQ(OnlyOutcome(), "Process odd.exe (Id: 201) Killed using TerminateProcess Function - Duration: 0 msec");
    EXPECT_EQ(p.terminatedWith, 7u);
}

TEST_F(KillRules, AFailedTerminationGivesTheSystemsReason) {
    FakeProcess& p = platform.AddOnC(300, "guarded.exe");
    p.closesOnRequest = false;
    p.terminateError = kAccessDenied;
    Snapshot();
    engine.KillOneProcess(300, false);
    EXPECT_EQ(OnlyOutcome(), "Process guarded.exe (Id: 300) NOT Killed - Reason: system text 5\r\n");
    EXPECT_TRUE(p.alive);
}

TEST_F(KillRules, AnIdThatCannotBeOpenedIsReportedAndOnlyItsWindowsAreAsked) {
    FakeProcess& p = platform.AddOnC(400, "other.exe");
    Snapshot();
    p.openError = kAccessDenied;
    engine.KillOneProcess(400, false);
    EXPECT_EQ(OnlyOutcome(), "Unable to Kill Process (Id: 400) - Reason: system text 5\r\n");
    EXPECT_EQ(platform.windowCloseIds, std::vector<std::uint32_t>{400});
    EXPECT_EQ(p.closeRequests, 0);
    EXPECT_EQ(p.terminations, 0);
}

TEST_F(KillRules, AProcessThatExitedAfterTheSnapshotIsAnOpenFailure) {
    platform.AddOnC(401, "gone.exe");
    Snapshot();
    platform.Exit(401);
    engine.KillOneProcess(401, false);
    EXPECT_EQ(OnlyOutcome(), "Unable to Kill Process (Id: 401) - Reason: system text 87\r\n");
}

TEST_F(KillRules, KillingTheSameProcessTwiceFindsItGoneTheSecondTime) {
    platform.AddOnC(402, "twice.exe");
    Snapshot();
    engine.KillOneProcess(402, false);
    engine.KillOneProcess(402, false);
    ASSERT_EQ(events.rows.size(), 2u);
    EXPECT_EQ(events.rows[1], "Unable to Kill Process (Id: 402) - Reason: system text 87\r\n");
}

TEST_F(KillRules, AnIdNotInTheTableIsAskedToCloseButNotWaitedFor) {
    platform.AddOnC(500, "listed.exe");
    Snapshot();
    FakeProcess& unlisted = platform.AddOnC(501, "unlisted.exe");
    const auto before = platform.now;
    engine.KillOneProcess(501, false);
    EXPECT_EQ(OnlyOutcome(), "Unable to Retrieve Process Data (Id: 501) !!! End of Job ... ");
    EXPECT_EQ(unlisted.closeRequests, 1);
    EXPECT_EQ(unlisted.terminations, 0);
    EXPECT_EQ(platform.now, before) << "no grace period without a table entry";
}

TEST_F(KillRules, AReusedIdIsTreatedAsGoneAndNeverTouched) {
    platform.AddOnC(600, "listed.exe").startTime = 1000;
    Snapshot();
    // The listed process ends and a new one gets its id.
    platform.processes.erase(600);
    platform.order.clear();
    FakeProcess& newcomer = platform.AddOnC(600, "newcomer.exe");
    newcomer.startTime = 2000;
    newcomer.closesOnRequest = false;

    engine.KillOneProcess(600, false);
    EXPECT_EQ(OnlyOutcome(), "Unable to Kill Process (Id: 600) - Reason: system text 3\r\n");
    EXPECT_EQ(newcomer.closeRequests, 0);
    EXPECT_EQ(newcomer.windowCloseRequests, 0);
    EXPECT_EQ(newcomer.terminations, 0);
    EXPECT_TRUE(newcomer.alive);
}

TEST_F(KillRules, CancelledConfirmationLeavesTheProcessRunningAndReportsNothing) {
    FakeProcess& p = platform.AddOnC(700, "app.exe");
    p.closesOnRequest = false;
    Snapshot();
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    engine.confirmation = &confirmation;
    engine.KillOneProcess(700, true);
    EXPECT_TRUE(events.rows.empty());
    EXPECT_TRUE(output.lines.empty());
    EXPECT_EQ(p.terminations, 0);
    EXPECT_TRUE(p.alive);
    ASSERT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(confirmation.asked[0].dialog, "terminate");
    EXPECT_EQ(confirmation.asked[0].id, 700);
    EXPECT_EQ(confirmation.asked[0].name, "app.exe");
    EXPECT_EQ(confirmation.asked[0].path, "C:\\Programs\\app.exe");
}

TEST_F(KillRules, ConfirmationWithoutAnyoneToAskKillsNothing) {
    FakeProcess& p = platform.AddOnC(701, "app.exe");
    p.closesOnRequest = false;
    Snapshot();
    engine.KillOneProcess(701, true);
    EXPECT_TRUE(events.rows.empty());
    EXPECT_TRUE(p.alive);
}

TEST_F(KillRules, ConfirmedTerminationCountsTheTimeTheQuestionWasOpen) {
    class SlowAnswer : public ScriptedConfirmation {
    public:
        explicit SlowAnswer(FakePlatform& p) : ScriptedConfirmation(ConfirmResult::Ok), platform_(p) {}
        ConfirmResult ConfirmTerminate(std::int32_t id, const std::string& n, const std::string& path) override {
            platform_.Advance(3s);
            return ScriptedConfirmation::ConfirmTerminate(id, n, path);
        }
        FakePlatform& platform_;
    } confirmation(platform);
    FakeProcess& p = platform.AddOnC(702, "app.exe");
    p.closesOnRequest = false;
    Snapshot();
    engine.confirmation = &confirmation;
    engine.KillOneProcess(702, true);
    EXPECT_EQ(OnlyOutcome(), "Process app.exe (Id: 702) Killed using TerminateProcess Function - Duration: 4250 msec");
}

TEST_F(KillRules, ACriticalNameInAnyCaseGetsTheCriticalQuestion) {
    FakeProcess& p = platform.Add(800, "\\Device\\HarddiskVolume1\\Windows\\Csrss.EXE");
    p.closesOnRequest = false;
    Snapshot();
    ScriptedConfirmation confirmation(ConfirmResult::Ok);
    engine.confirmation = &confirmation;
    engine.KillOneProcess(800, true);
    ASSERT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(confirmation.asked[0].dialog, "critical");
    EXPECT_EQ(confirmation.asked[0].name, "Csrss.EXE");
    EXPECT_FALSE(p.alive);
}

TEST_F(KillRules, WithoutAnOutputTargetOnlyTheEventLogIsWritten) {
    engine.outputTarget = nullptr;
    platform.AddOnC(900, "quiet.exe");
    Snapshot();
    engine.KillOneProcess(900, false);
    EXPECT_EQ(events.rows.size(), 1u);
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(KillRules, TheDurationStartsBeforeTheProcessIsOpened) {
    // An open that takes time (a slow privilege retry) counts.
    class SlowOpen : public FakePlatform {
    public:
        platform::Result<platform::ProcessHandlePtr> openProcess(std::uint32_t id, platform::ProcessAccess a) override {
            Advance(5ms);
            return FakePlatform::openProcess(id, a);
        }
    } slow;
    slow.AddOnC(901, "a.exe").closeDelay = 10ms;
    ProcessEngine engine(slow);
    RecordingEvents events;
    engine.eventWriter = &events;
    engine.TakeSnapshot(true);
    engine.KillOneProcess(901, false);
    EXPECT_EQ(events.rows, std::vector<std::string>{
                               "Process a.exe (Id: 901) Killed by Sending Message WM_CLOSE - Duration: 15 msec"});
}

TEST(KillDuration, TruncatesMicrosecondsThenMilliseconds) {
    struct Case {
        std::chrono::nanoseconds elapsed;
        int milliseconds;
    };
    for (const Case& c : {Case{0ns, 0}, Case{999999ns, 0}, Case{1000000ns, 1}, Case{1250999999ns, 1250},
                          Case{1251000000ns, 1251}, Case{std::chrono::nanoseconds(61s), 61000}}) {
        EXPECT_EQ(KillDurationMilliseconds(std::chrono::duration_cast<std::chrono::steady_clock::duration>(c.elapsed)),
                  c.milliseconds)
            << c.elapsed.count() << " ns";
    }
}

TEST(KillOutcomeText, ShowsIdsAsSignedNumbers) {
    EXPECT_EQ(UnableToRetrieveText(0xFFFFFFFF), "Unable to Retrieve Process Data (Id: -1) !!! End of Job ... ");
    EXPECT_EQ(NotKilledText("a b%s.exe", 12, "r"), "Process a b%s.exe (Id: 12) NOT Killed - Reason: r");
}

}  // namespace
}  // namespace qr::test
