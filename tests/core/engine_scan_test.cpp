// Scan-and-kill's bookkeeping fed with ticks: when passes come, what is
// reported, the list's rules and the matching of a process table.
#include <gtest/gtest.h>

#include "engine/process_engine.h"
#include "engine/process_entry.h"
#include "engine/scan_session.h"
#include "format/scan_frequency_table.h"
#include "engine/scan_kill_texts.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

class RecordingEffects : public ScanEffects {
public:
    void Report(const ScanReport& report) override { reports.push_back(report); }
    void ShowNextScan(bool visible, int range) override {
        barVisible = visible;
        barRange = range;
    }
    void SetNextScanPosition(int position) override { barPosition = position; }
    void StartPass() override { passesStarted.push_back(tick); }
    void RefreshSoon() override { ++refreshes; }
    void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) override {
        instantKills.push_back(targets);
        instantKillEnds.push_back(std::move(ended));
    }

    std::vector<ScanReport> reports;
    std::vector<std::vector<KillTarget>> instantKills;
    std::vector<std::function<void()>> instantKillEnds;  // each kill's end, for the test to call
    std::vector<int> passesStarted;  // the tick numbers at which a pass began
    bool barVisible = false;
    int barRange = 0;
    int barPosition = -1;
    int refreshes = 0;
    int tick = 0;
};

class ScanTicks : public ::testing::Test {
protected:
    // Feeds n ticks; a pass that starts ends at once, killing nothing.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            ++effects.tick;
            const auto before = effects.passesStarted.size();
            session.OnScanTick();
            if (effects.passesStarted.size() != before) session.PassFinished(0, 0.01);
        }
    }

    FakePlatform platform;
    ProcessEngine processes{EngineRolesFrom(platform)};
    ScanKillEngine engine;
    RecordingEffects effects;
    ScanSession session{processes, engine, effects};
};

TEST_F(ScanTicks, FrequencyOneGivesAPassEverySecondTick) {
    engine.frequency = 1;
    session.StartScan();
    Ticks(6);
    EXPECT_EQ(effects.passesStarted, (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(effects.barVisible);
    EXPECT_EQ(effects.barRange, 1);
}

TEST_F(ScanTicks, ElapsedTicksAreKeptAcrossStopAndStart) {
    engine.frequency = 5;
    session.StartScan();
    Ticks(3);
    session.StopScan();
    Ticks(10);  // stopped: no pass, the count stays
    EXPECT_TRUE(effects.passesStarted.empty());
    EXPECT_EQ(session.ElapsedTicks(), 3);
    session.StartScan();
    Ticks(3);  // 4, 5, then 6 > 5
    EXPECT_EQ(effects.passesStarted, (std::vector<int>{16}));
    EXPECT_EQ(effects.refreshes, 1);
}

TEST_F(ScanTicks, NoPassStartsWhileOneRuns) {
    engine.frequency = 1;
    session.StartScan();
    session.OnScanTick();
    session.OnScanTick();  // the pass starts and does not end yet
    for (int i = 0; i < 5; ++i) session.OnScanTick();
    EXPECT_EQ(effects.passesStarted.size(), 1u);
    EXPECT_TRUE(session.PassFinished(2, 1.5));
    EXPECT_EQ(session.TotalKilled(), 2);
    EXPECT_EQ(session.ElapsedTicks(), 0);
    EXPECT_FALSE(session.PassFinished(0, 0.2));  // nothing killed: no refill
}

TEST_F(ScanTicks, StartAndEndAreLoggedAndTheStatusLineComesEvery301Ticks) {
    session.StartScan();
    session.StopScan();
    EXPECT_EQ(effects.reports, (std::vector<ScanReport>{{kScanStartText, true}, {kScanEndText, true}}));
    effects.reports.clear();
    Ticks(300);
    EXPECT_TRUE(effects.reports.empty());
    Ticks(1);  // the status line comes whether or not scanning runs
    EXPECT_EQ(effects.reports, (std::vector<ScanReport>{{"Number of Process Killed so far: 0", false}}));
    Ticks(301);
    EXPECT_EQ(effects.reports.size(), 2u);
}

InstantMatch Match(std::uint32_t id, std::uint64_t start, const std::string& name, std::uint32_t parentId = 1,
                   const std::string& parentName = "init") {
    return {id, start, name, "/bin/" + name, parentId, parentName};
}

InstantBatch Batch(std::vector<InstantMatch> matches) {
    InstantBatch batch;
    batch.matches = std::move(matches);
    return batch;
}

std::vector<std::uint32_t> Ids(const std::vector<KillTarget>& targets) {
    std::vector<std::uint32_t> ids;
    for (const KillTarget& target : targets) ids.push_back(target.processId);
    return ids;
}

TEST_F(ScanTicks, MatchesAtExecAreKilledAndCountedOnceEachAndNothingWhenStopped) {
    using std::chrono::seconds;
    engine.frequency = 3600;
    session.StartScan();
    session.OnInstantBatch(Batch({Match(10, 100, "a.bin"), Match(11, 110, "a.bin")}), seconds(5));
    ASSERT_EQ(effects.instantKills.size(), 1u);
    EXPECT_EQ(Ids(effects.instantKills[0]), (std::vector<std::uint32_t>{10, 11}));
    EXPECT_EQ(effects.instantKills[0][0].name, "a.bin") << "named as read at the exec";
    EXPECT_EQ(effects.instantKills[0][0].path, "/bin/a.bin");
    EXPECT_EQ(session.TotalKilled(), 2);

    // The same instance again while its kill runs (a second exec) is not
    // killed twice; a new instance of the same id is.
    session.OnInstantBatch(Batch({Match(10, 100, "a.bin"), Match(10, 101, "a.bin")}), seconds(6));
    ASSERT_EQ(effects.instantKills.size(), 2u);
    EXPECT_EQ(Ids(effects.instantKills[1]), (std::vector<std::uint32_t>{10}));
    EXPECT_EQ(effects.instantKills[1][0].startTime, 101u);
    EXPECT_EQ(session.TotalKilled(), 3);
    for (auto& ended : effects.instantKillEnds) ended();
    EXPECT_TRUE(session.KillsUnderway() == 0);
    EXPECT_TRUE(effects.passesStarted.empty()) << "no pass is due";

    session.StopScan();
    session.OnInstantBatch(Batch({Match(12, 120, "a.bin")}), seconds(7));
    EXPECT_EQ(effects.instantKills.size(), 2u) << "a batch that arrives after the stop kills nothing";
}

TEST_F(ScanTicks, LostEventsBringAPassAtOnceOrRightAfterTheOneThatRuns) {
    engine.frequency = 3600;
    session.StartScan();
    InstantBatch lost;
    lost.overrun = true;
    session.OnInstantBatch(lost, std::chrono::seconds(1));
    EXPECT_EQ(effects.passesStarted.size(), 1u);
    // Lost while that pass runs (its snapshot may be older than them): one
    // more pass, at the tick that follows the pass at once.
    session.OnInstantBatch(lost, std::chrono::seconds(2));
    session.OnInstantBatch(lost, std::chrono::seconds(2));
    EXPECT_EQ(effects.passesStarted.size(), 1u) << "never two at a time";
    session.PassFinished(0, 0.1);
    session.OnScanTick();
    EXPECT_EQ(effects.passesStarted.size(), 2u);
    session.PassFinished(0, 0.1);
    session.OnScanTick();
    EXPECT_EQ(effects.passesStarted.size(), 2u) << "then the frequency again";
    EXPECT_EQ(session.ElapsedTicks(), 1);
    session.OnInstantBatch(lost, std::chrono::seconds(3));
    EXPECT_EQ(effects.passesStarted.size(), 3u);
}

TEST_F(ScanTicks, EventsThatCanNoLongerBeReadAreSaidOnceAndThePassesGoOn) {
    engine.frequency = 1;
    session.StartScan();
    effects.reports.clear();
    InstantBatch failed;
    failed.failure = platform::ProcessError{platform::ProcessFailure::Other, 105, "No buffer space available"};
    session.OnInstantBatch(failed, std::chrono::seconds(1));
    EXPECT_EQ(effects.reports, (std::vector<ScanReport>{{InstantEndedText("No buffer space available"), false}}));
    Ticks(2);
    EXPECT_EQ(effects.passesStarted.size(), 1u);
}

TEST_F(ScanTicks, AKilledNameBackAtItsExecNamesItsParentOnce) {
    using std::chrono::seconds;
    session.StartScan();
    effects.reports.clear();
    session.OnInstantBatch(Batch({Match(20, 200, "a.bin", 7, "keeper")}), seconds(10));
    EXPECT_TRUE(effects.reports.empty()) << "the first kill is no comeback";
    session.OnInstantBatch(Batch({Match(21, 210, "a.bin", 7, "keeper")}), seconds(12));
    session.OnInstantBatch(Batch({Match(22, 220, "a.bin", 7, "keeper")}), seconds(13));
    EXPECT_EQ(effects.reports,
              (std::vector<ScanReport>{{"Process a.bin (Id: 21) Restarted by keeper (Id: 7)", true}}));
    // Back after more than 10 s is no comeback.
    session.OnInstantBatch(Batch({Match(23, 230, "a.bin", 8, "other")}), seconds(30));
    EXPECT_EQ(effects.reports.size(), 1u);
}

TEST_F(ScanTicks, AnAutomaticDataSetStartsAtTheFirstTickEvenWithAnEmptyList) {
    engine.BeginLoad();
    engine.ApplyLoadedDataSet("Nightly", 2, 7, {}, 1);
    session.DataSetLoaded();
    EXPECT_TRUE(session.AutoStartPending());
    EXPECT_FALSE(session.Active());
    Ticks(1);
    EXPECT_TRUE(session.Active());
    ASSERT_FALSE(effects.reports.empty());
    EXPECT_EQ(effects.reports.front(), (ScanReport{kScanStartText, true}));
    Ticks(2);  // 1, 2, 3 > 2
    EXPECT_EQ(effects.passesStarted.size(), 1u);
}

TEST(ScanTexts, SingularAndPluralFollowTheCounts) {
    struct Case {
        int count;
        const char* pass;
        const char* soFar;
    } cases[] = {
        {0, "Last Scan Data - 0 Process Killed - Duration: 0.250 sec.", "Number of Process Killed so far: 0"},
        {1, "Last Scan Data - 1 Processes Killed - Duration: 0.250 sec.", "Number of Process Killed so far: 1"},
        {2, "Last Scan Data - 2 Processes Killed - Duration: 0.250 sec.", "Number of Processes Killed so far: 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassSummaryText(c.count, 0.25), c.pass);
        EXPECT_EQ(KilledSoFarText(c.count), c.soFar);
    }
}

TEST(ScanList, AddsOnceRemovesOnlyListedNamesAndRefusesTheOneTooMany) {
    ScanKillEngine engine;
    EXPECT_EQ(engine.AddToScanList("notepad.exe"), (ScanReport{"Process notepad.exe Added to Scan and Kill List"}));
    EXPECT_EQ(engine.AddToScanList("notepad.exe"), std::nullopt);
    EXPECT_EQ(engine.RemoveFromScanList("calc.exe"), std::nullopt);
    engine.AddToScanList("calc.exe");
    engine.AddToScanList("mspaint.exe");
    EXPECT_EQ(engine.RemoveFromScanList("notepad.exe"),
              (ScanReport{"Process notepad.exe Removed from Scan and Kill List"}));
    EXPECT_EQ(engine.scanKillList.names(), (std::vector<std::string>{"calc.exe", "mspaint.exe"}));

    for (int i = engine.scanKillList.count(); i < static_cast<int>(kMaxScanKillNames); ++i)
        ASSERT_TRUE(engine.AddToScanList("p" + std::to_string(i)));
    const auto refused = engine.AddToScanList("one-too-many");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->logged);
    EXPECT_FALSE(engine.scanKillList.Contains("one-too-many"));
    EXPECT_EQ(engine.scanKillList.count(), static_cast<int>(kMaxScanKillNames));
}

TEST(ScanList, MatchesAreExactInListOrderThenTableOrder) {
    ProcessTable table;
    const char* running[] = {"notepad.exe", "b.exe", "NOTEPAD.EXE", "a.exe", "notepad.exe", "notepad.ex"};
    for (const char* name : running) {
        ProcessEntry entry;
        entry.name = name;
        table.nextSlot() = entry;
        ++table.count;
    }
    ScanKillEngine engine;
    engine.AddToScanList("a.exe");
    engine.AddToScanList("notepad.exe");
    engine.AddToScanList("c.exe");
    EXPECT_EQ(engine.MatchesIn(table), (std::vector<int>{3, 0, 4}));
}

TEST(ScanDataSet, AStoredFrequencyOutsideTheTableIsClampedAndSaidSo) {
    struct Case {
        std::int32_t stored;
        std::int32_t used;
        bool noted;
    } cases[] = {{0, 1, true}, {-30, 1, true}, {1000000000, 86400, true}, {61, 61, false}, {86400, 86400, false}};
    for (const Case& c : cases) {
        ScanKillEngine engine;
        const auto note = engine.ApplyLoadedDataSet("Set", c.stored, 0, {"x.exe"}, 1);
        EXPECT_EQ(engine.frequency, c.used) << c.stored;
        EXPECT_EQ(note.has_value(), c.noted) << c.stored;
        if (note) {
            EXPECT_FALSE(note->logged);
        }
    }
}

TEST(ScanDataSet, WithoutRowsTheDataSetIsUndefinedAndManual) {
    ScanKillEngine engine(std::string("Gone"));
    EXPECT_EQ(engine.dataSetName, "Gone");
    engine.BeginLoad();
    engine.ApplyLoadedDataSet("", 0, 0, {}, 0);
    EXPECT_EQ(engine.dataSetName, "Undefined");
    EXPECT_EQ(engine.frequency, 60);
    EXPECT_EQ(engine.startupType, 0);
    FakePlatform platform;
    ProcessEngine processes(EngineRolesFrom(platform));
    RecordingEffects effects;
    ScanSession session(processes, engine, effects);
    session.DataSetLoaded();
    EXPECT_FALSE(session.AutoStartPending());
    EXPECT_EQ(ScanKillEngine().dataSetName, "Undefined");  // the setting could not be read
}

TEST(ScanDataSet, AssignCopiesTheDataSet) {
    ScanKillEngine source(std::string("Games"));
    source.frequency = 300;
    source.startupType = 1;
    source.AddToScanList("game.exe");
    source.instantScanKill = false;
    ScanKillEngine copy;
    copy.AssignDataSet(source);
    EXPECT_EQ(copy.dataSetName, "Games");
    EXPECT_EQ(copy.frequency, 300);
    EXPECT_EQ(copy.startupType, 1);
    EXPECT_EQ(copy.scanKillList.names(), std::vector<std::string>{"game.exe"});
    EXPECT_FALSE(copy.instantScanKill) << "the editor shows and sets the instant setting";
}

TEST(ScanFrequencies, TheTableAndItsLookups) {
    const auto& table = ScanFrequencyTable();
    EXPECT_EQ(table.size(), 56u);
    EXPECT_STREQ(table[23].text, "1 Min.");
    EXPECT_EQ(table[54].seconds, 64800);
    EXPECT_EQ(ScanFrequencyIndex(60), 23);
    EXPECT_EQ(ScanFrequencyIndex(61), 23);  // not in the table
    EXPECT_EQ(ScanFrequencyIndex(86400), 55);
    EXPECT_EQ(ScanFrequencySeconds(-1), 60);
    EXPECT_EQ(ScanFrequencySeconds(14), 15);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].seconds, table[i].seconds);
}

}  // namespace
}  // namespace qr::test
