// The kill engine's rules over the in-memory platform: the order of the
// steps, every outcome and its line, the durations from the clock, the
// confirmation, a reused process id, the program's own process, and many
// processes with one grace period.
#include <gtest/gtest.h>

#include <thread>

#include "engine/kill_batch.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;
using Kind = KillOutcomeKind;

class KillRules : public ::testing::Test {
protected:
    // Lists the processes added so far, as callers do before they kill.
    void Snapshot() { ASSERT_GT(engine.TakeSnapshot(true), 0); }

    // The line of one kill of id, checked to be what its outcome says.
    std::string LineOfKill(std::uint32_t id, KillConfirmation* confirmation = nullptr) {
        const KillOutcome outcome = engine.KillOneProcess(id, confirmation);
        EXPECT_EQ(outcome.processId, id);
        return KillOutcomeLine(outcome).value_or("<no line>");
    }
    std::vector<KillOutcome> KillAll(const std::vector<KillTarget>& targets, KillConfirmation* confirmation = nullptr) {
        delivered.clear();
        return engine.KillProcesses(targets, confirmation, [this](const KillOutcome& o) { delivered.push_back(o); });
    }

    FakePlatform platform;
    ProcessEngine engine{EngineRolesFrom(platform)};
    std::vector<KillOutcome> delivered;
};

TEST_F(KillRules, AProcessThatClosesIsReportedWithTheCloseMessageAndNeverTerminated) {
    FakeProcess& p = platform.AddOnC(100, "editor.exe");
    p.closeDelay = 40ms;
    Snapshot();
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    const KillOutcome outcome = engine.KillOneProcess(100, &confirmation);
    EXPECT_EQ(outcome.kind, Kind::Closed);
    EXPECT_EQ(outcome.durationMs, 40);
    EXPECT_EQ(outcome.name, "editor.exe");
    EXPECT_EQ(outcome.startTime, p.startTime);
    EXPECT_EQ(KillOutcomeLine(outcome),
              "Process editor.exe (Id: 100) Killed by Sending Message WM_CLOSE - Duration: 40 msec");
    EXPECT_EQ(p.closeRequests, 1);
    EXPECT_EQ(p.terminations, 0);
    EXPECT_TRUE(confirmation.asked.empty());
    EXPECT_EQ(platform.lastAccess, Access::Control);
}

TEST_F(KillRules, AProcessThatIgnoresTheCloseRequestIsTerminatedAfterTheGracePeriod) {
    FakeProcess& p = platform.AddOnC(200, "stubborn.exe");
    p.closesOnRequest = false;
    Snapshot();
    EXPECT_EQ(LineOfKill(200),
              "Process stubborn.exe (Id: 200) Killed using TerminateProcess Function - Duration: 1250 msec");
    EXPECT_EQ(p.closeRequests, 1);
    EXPECT_EQ(p.terminations, 1);
    EXPECT_EQ(p.terminatedWith, kRunningExitCode) << "terminated with its own exit code";
    EXPECT_FALSE(p.alive);
}

TEST_F(KillRules, AFailedWaitAlsoLeadsToTermination) {
    FakeProcess& p = platform.AddOnC(201, "odd.exe");
    p.waitFails = true;
    p.exitCodeWhileRunning = 7;
    Snapshot();
    const KillOutcome outcome = engine.KillOneProcess(201, nullptr);
    EXPECT_EQ(outcome.kind, Kind::Terminated);
    EXPECT_EQ(p.terminatedWith, 7u);
}

TEST_F(KillRules, AFailedTerminationGivesTheSystemsReason) {
    FakeProcess& p = platform.AddOnC(300, "guarded.exe");
    p.closesOnRequest = false;
    p.terminateError = kAccessDenied;
    Snapshot();
    const KillOutcome outcome = engine.KillOneProcess(300, nullptr);
    EXPECT_EQ(outcome.kind, Kind::NotKilled);
    EXPECT_EQ(outcome.error, kAccessDenied);
    EXPECT_EQ(KillOutcomeLine(outcome), "Process guarded.exe (Id: 300) NOT Killed - Reason: system text 5\r\n");
    EXPECT_TRUE(p.alive);
}

TEST_F(KillRules, AnIdThatCannotBeOpenedIsReportedAndOnlyItsWindowsAreAsked) {
    FakeProcess& p = platform.AddOnC(400, "other.exe");
    Snapshot();
    p.openError = kAccessDenied;
    const KillOutcome outcome = engine.KillOneProcess(400, nullptr);
    EXPECT_EQ(outcome.kind, Kind::UnableToKill);
    EXPECT_EQ(outcome.error, kAccessDenied);
    EXPECT_EQ(KillOutcomeLine(outcome), "Unable to Kill Process (Id: 400) - Reason: system text 5\r\n");
    EXPECT_EQ(platform.windowCloseIds, std::vector<std::uint32_t>{400});
    EXPECT_EQ(p.closeRequests, 0);
    EXPECT_EQ(p.terminations, 0);
}

TEST_F(KillRules, AProcessThatExitedAfterTheSnapshotIsAnOpenFailure) {
    platform.AddOnC(401, "gone.exe");
    Snapshot();
    platform.Exit(401);
    EXPECT_EQ(LineOfKill(401), "Unable to Kill Process (Id: 401) - Reason: system text 87\r\n");
}

TEST_F(KillRules, KillingTheSameProcessTwiceFindsItGoneTheSecondTime) {
    platform.AddOnC(402, "twice.exe");
    Snapshot();
    EXPECT_EQ(engine.KillOneProcess(402, nullptr).kind, Kind::Closed);
    EXPECT_EQ(LineOfKill(402), "Unable to Kill Process (Id: 402) - Reason: system text 87\r\n");
}

TEST_F(KillRules, AnIdNotInTheTableIsAskedToCloseButNotWaitedFor) {
    platform.AddOnC(500, "listed.exe");
    Snapshot();
    FakeProcess& unlisted = platform.AddOnC(501, "unlisted.exe");
    const auto before = platform.now;
    const KillOutcome outcome = engine.KillOneProcess(501, nullptr);
    EXPECT_EQ(outcome.kind, Kind::UnableToRetrieve);
    EXPECT_EQ(KillOutcomeLine(outcome), "Unable to Retrieve Process Data (Id: 501) !!! End of Job ... ");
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

    const KillOutcome outcome = engine.KillOneProcess(600, nullptr);
    EXPECT_EQ(outcome.kind, Kind::UnableToKill);
    EXPECT_EQ(outcome.startTime, 1000u) << "the outcome is about the listed process";
    EXPECT_EQ(KillOutcomeLine(outcome), "Unable to Kill Process (Id: 600) - Reason: system text 3\r\n");
    EXPECT_EQ(newcomer.closeRequests, 0);
    EXPECT_EQ(newcomer.windowCloseRequests, 0);
    EXPECT_EQ(newcomer.terminations, 0);
    EXPECT_TRUE(newcomer.alive);
}

TEST_F(KillRules, ATargetsOwnStartTimeDecidesWhichInstanceItMeans) {
    FakeProcess& p = platform.AddOnC(610, "app.exe");
    p.startTime = 5000;
    Snapshot();
    // A row filled from an older listing names an instance that is gone.
    auto outcomes = KillAll({{610, 4000}});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, Kind::UnableToKill);
    EXPECT_EQ(outcomes[0].error, kProcessGone);
    EXPECT_EQ(p.closeRequests, 0);
    // The instance it was listed with is killed.
    outcomes = KillAll({{610, 5000}});
    EXPECT_EQ(outcomes[0].kind, Kind::Closed);
}

TEST_F(KillRules, CancelledConfirmationLeavesTheProcessRunningAndReportsNothing) {
    FakeProcess& p = platform.AddOnC(700, "app.exe");
    p.closesOnRequest = false;
    Snapshot();
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    const KillOutcome outcome = engine.KillOneProcess(700, &confirmation);
    EXPECT_EQ(outcome.kind, Kind::Declined);
    EXPECT_FALSE(KillOutcomeLine(outcome).has_value());
    EXPECT_EQ(p.terminations, 0);
    EXPECT_TRUE(p.alive);
    ASSERT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(confirmation.asked[0].dialog, "terminate");
    EXPECT_EQ(confirmation.asked[0].id, 700);
    EXPECT_EQ(confirmation.asked[0].name, "app.exe");
    EXPECT_EQ(confirmation.asked[0].path, "C:\\Programs\\app.exe");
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
    EXPECT_EQ(LineOfKill(702, &confirmation),
              "Process app.exe (Id: 702) Killed using TerminateProcess Function - Duration: 4250 msec");
}

TEST_F(KillRules, ACriticalNameInAnyCaseGetsTheCriticalQuestion) {
    FakeProcess& p = platform.Add(800, "\\Device\\HarddiskVolume1\\Windows\\Csrss.EXE");
    p.closesOnRequest = false;
    Snapshot();
    ScriptedConfirmation confirmation(ConfirmResult::Ok);
    engine.KillOneProcess(800, &confirmation);
    ASSERT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(confirmation.asked[0].dialog, "critical");
    EXPECT_EQ(confirmation.asked[0].name, "Csrss.EXE");
    EXPECT_FALSE(p.alive);
}

TEST_F(KillRules, TheDurationStartsBeforeTheProcessIsOpened) {
    // An open that takes time (a slow privilege retry) counts.
    class SlowOpen : public FakePlatform {
    public:
        std::unique_ptr<platform::ProcessBatch> newBatch() override {
            // Each open of the batch takes time.
            class SlowBatch : public FakeBatch {
            public:
                explicit SlowBatch(FakePlatform& platform) : FakeBatch(platform), platform_(platform) {}
                platform::ProcessResult<platform::ControlledProcess*> add(std::uint32_t id, std::uint64_t start) override {
                    platform_.Advance(5ms);
                    return FakeBatch::add(id, start);
                }

            private:
                FakePlatform& platform_;
            };
            return std::make_unique<SlowBatch>(*this);
        }
    } slow;
    slow.AddOnC(901, "a.exe").closeDelay = 10ms;
    ProcessEngine engine(EngineRolesFrom(slow));
    engine.TakeSnapshot(true);
    EXPECT_EQ(KillOutcomeLine(engine.KillOneProcess(901, nullptr)),
              "Process a.exe (Id: 901) Killed by Sending Message WM_CLOSE - Duration: 15 msec");
}

TEST_F(KillRules, TheProgramsOwnProcessIsNeverTouched) {
    FakeProcess& self = platform.AddOnC(platform.ownId, "quietreaper.exe");
    FakeProcess& other = platform.AddOnC(12, "quietreaper.exe");
    Snapshot();
    const auto outcomes = KillAll({{platform.ownId, 0}, {12, 0}});
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].kind, Kind::UnableToKill);
    EXPECT_EQ(outcomes[0].error, 0);
    EXPECT_EQ(KillOutcomeLine(outcomes[0]), "Unable to Kill Process (Id: " + std::to_string(platform.ownId) +
                                                ") - Reason: Velmor Quietreaper does not kill its own process");
    EXPECT_EQ(self.closeRequests + self.windowCloseRequests + self.terminations, 0);
    EXPECT_TRUE(self.alive);
    EXPECT_EQ(outcomes[1].kind, Kind::Closed) << "another instance of the program is killed as any process";
    EXPECT_FALSE(other.alive);
}

// Three that close at their own pace, two that ignore the request, one
// that cannot be opened and one that is not listed.
class BatchRules : public KillRules {
protected:
    void SetUp() override {
        platform.AddOnC(10, "stubborn.exe").closesOnRequest = false;
        platform.AddOnC(11, "slow.exe").closeDelay = 800ms;
        platform.AddOnC(12, "refuses.exe");
        platform.AddOnC(13, "quick.exe").closeDelay = 30ms;
        platform.AddOnC(14, "stubborn.exe").closesOnRequest = false;
        platform.AddOnC(15, "late.exe").closeDelay = 1200ms;
        Snapshot();
        platform.Process(12).openError = kAccessDenied;
        platform.AddOnC(16, "unlisted.exe");
    }
    std::vector<KillTarget> Targets() { return {{10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}}; }
    std::vector<Kind> KindsOf(const std::vector<KillOutcome>& outcomes) {
        std::vector<Kind> kinds;
        for (const auto& o : outcomes) kinds.push_back(o.kind);
        return kinds;
    }
};

TEST_F(BatchRules, OneCloseRequestAndOneGracePeriodServeTheWholeBatch) {
    const auto start = platform.now;
    const auto outcomes = KillAll(Targets());
    EXPECT_EQ(KindsOf(outcomes), (std::vector<Kind>{Kind::Terminated, Kind::Closed, Kind::UnableToKill, Kind::Closed,
                                                    Kind::Terminated, Kind::Closed, Kind::UnableToRetrieve}));
    EXPECT_EQ(platform.closeAllCalls, 1);
    // One grace period for the listed and opened ones; then a wait for the
    // two terminated ones to be gone, which a terminated process ends at once.
    EXPECT_EQ(platform.waitAllSizes, (std::vector<std::size_t>{5, 2}));
    EXPECT_EQ(platform.now - start, std::chrono::steady_clock::duration(1250ms));
    // Each with its own duration.
    std::vector<int> durations;
    for (const auto& o : outcomes) durations.push_back(o.durationMs);
    EXPECT_EQ(durations, (std::vector<int>{1250, 800, 0, 30, 1250, 1200, 0}));
    for (std::uint32_t id : {10u, 14u}) EXPECT_EQ(platform.Process(id).terminations, 1) << id;
    for (std::uint32_t id : {11u, 13u, 15u}) EXPECT_EQ(platform.Process(id).terminations, 0) << id;
    EXPECT_EQ(platform.Process(16).closeRequests, 1) << "an unlisted process is still asked to close";
}

TEST_F(BatchRules, OutcomesAreHandedOnInTheGivenOrderAsSoonAsTheyAreKnown) {
    std::vector<std::size_t> waitsSeen;
    const auto outcomes = engine.KillProcesses(Targets(), nullptr, [&](const KillOutcome& o) {
        delivered.push_back(o);
        waitsSeen.push_back(platform.waitAllSizes.size());
    });
    ASSERT_EQ(delivered.size(), outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(delivered[i].processId, outcomes[i].processId);
        EXPECT_EQ(delivered[i].kind, outcomes[i].kind);
    }
    // The first target survives the wait: nothing can be handed on before it.
    EXPECT_EQ(waitsSeen, std::vector<std::size_t>(outcomes.size(), 1u));

    // Put first, the processes that close are handed on during the wait.
    FakePlatform platform2;
    platform2.AddOnC(1, "a.exe").closeDelay = 10ms;
    platform2.AddOnC(2, "b.exe").closesOnRequest = false;
    ProcessEngine engine2(EngineRolesFrom(platform2));
    engine2.TakeSnapshot(true);
    std::vector<bool> duringWait;
    engine2.KillProcesses({{1, 0}, {2, 0}}, nullptr, [&](const KillOutcome& o) {
        duringWait.push_back(platform2.Process(2).terminations == 0);
        EXPECT_EQ(o.kind, o.processId == 1 ? Kind::Closed : Kind::Terminated);
    });
    EXPECT_EQ(duringWait, (std::vector<bool>{true, false}));
}

TEST_F(BatchRules, EachSurvivorIsAskedAboutInTheGivenOrder) {
    class Answers : public ScriptedConfirmation {
    public:
        Answers() : ScriptedConfirmation(ConfirmResult::Ok) {}
        ConfirmResult ConfirmTerminate(std::int32_t id, const std::string& n, const std::string& path) override {
            ScriptedConfirmation::ConfirmTerminate(id, n, path);
            return id == 10 ? ConfirmResult::Cancel : ConfirmResult::Ok;
        }
    } confirmation;
    const auto outcomes = KillAll(Targets(), &confirmation);
    ASSERT_EQ(confirmation.asked.size(), 2u);
    EXPECT_EQ(confirmation.asked[0].id, 10);
    EXPECT_EQ(confirmation.asked[1].id, 14);
    EXPECT_EQ(outcomes[0].kind, Kind::Declined);
    EXPECT_TRUE(platform.Process(10).alive);
    EXPECT_EQ(outcomes[4].kind, Kind::Terminated);
    EXPECT_FALSE(platform.Process(14).alive);
}

TEST_F(BatchRules, ASurvivorThatClosedWhileAnEarlierOneWasAskedAboutIsReportedClosed) {
    class ClosesTheOther : public ScriptedConfirmation {
    public:
        explicit ClosesTheOther(FakePlatform& p) : ScriptedConfirmation(ConfirmResult::Ok), platform_(p) {}
        ConfirmResult ConfirmTerminate(std::int32_t id, const std::string& n, const std::string& path) override {
            platform_.Advance(2s);
            platform_.Exit(14);  // ends on its own while the question is open
            return ScriptedConfirmation::ConfirmTerminate(id, n, path);
        }
        FakePlatform& platform_;
    } confirmation(platform);
    const auto outcomes = KillAll(Targets(), &confirmation);
    ASSERT_EQ(confirmation.asked.size(), 1u) << "the one that ended is not asked about";
    EXPECT_EQ(outcomes[4].kind, Kind::Closed);
    EXPECT_EQ(outcomes[4].durationMs, 3250);
    EXPECT_EQ(platform.Process(14).terminations, 0);
}

TEST(KillBatchSteps, TheWaitCanRunOnAnotherThread) {
    FakePlatform platform;
    platform.AddOnC(1, "a.exe").closeDelay = 10ms;
    platform.AddOnC(2, "b.exe").closesOnRequest = false;
    ProcessEngine engine(EngineRolesFrom(platform));
    engine.TakeSnapshot(true);
    std::vector<std::thread::id> threads;
    KillBatch batch(engine, {{1, 0}, {2, 0}}, [&](const KillOutcome&) { threads.push_back(std::this_thread::get_id()); });
    batch.RequestClose();
    std::thread waiter([&] { batch.WaitForExit(); });
    const std::thread::id waiterId = waiter.get_id();
    waiter.join();
    batch.TerminateSurvivors(nullptr);
    EXPECT_EQ(threads, (std::vector<std::thread::id>{waiterId, std::this_thread::get_id()}));
    ASSERT_EQ(batch.Outcomes().size(), 2u);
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
