// The event log queue: row formats and order, values stored exactly,
// locks held by another program (shorter and longer than the queue waits),
// two writing processes at once, and the file read back by the sqlite3
// program.

#include <cstdlib>
#include <mutex>

#include "data/event_log.h"
#include "data/event_log_queue.h"
#include "data_test_support.h"
#include "platform/platform.h"

namespace qr::test {
namespace {

using EventLogTest = DataTest;

std::vector<std::string> StoredEvents(const std::string& path) {
    return QueryFile(path, "SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId");
}

TEST(EventLogFormat, DateAndTimeTexts) {
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    EXPECT_EQ(FormatEventLogDate(local), "2021-03-07");
    EXPECT_EQ(FormatEventLogTime(local), "09:05:03");
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    EXPECT_EQ(FormatEventLogTime(local), "23:59:59");
}

// Texts with quotes, statement separators, SQL, format directives, line
// breaks, non-ASCII characters or nothing at all are stored exactly, in
// posting order (many of them within the same second), and never run.
TEST_F(EventLogTest, TextsAreStoredExactlyAndInPostingOrder) {
    const std::vector<std::string> texts = {
        "",
        "it's",
        "x'); DROP TABLE Quietreaper_EventLog; --",
        "'; DELETE FROM Quietreaper_EventLog; SELECT '",
        "100% %s %q %n",
        "two\nlines",
        "Gr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93",
    };
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& text : texts) EXPECT_TRUE(events.EventLogWriter(text));
        expected.insert(expected.end(), texts.begin(), texts.end());
    }
    EXPECT_TRUE(events.Flush(std::chrono::seconds(30)).unstored.empty());
    EXPECT_EQ(StoredEvents(dbPath), expected);
}

// The state changes the queue reports, as the frame receives them.
class RecordedStates {
public:
    void Attach(EventLogQueue& queue) {
        queue.SetStateCallback([this](const EventLogWriteState& state) {
            std::lock_guard lock(mutex_);
            states_.push_back(state);
        });
    }
    std::vector<std::string> Texts() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const EventLogWriteState& state : states_) texts.push_back(EventLogStateText(state));
        return texts;
    }

private:
    std::mutex mutex_;
    std::vector<EventLogWriteState> states_;
};

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    return FormatEventLogDate(local) + "|" + FormatEventLogTime(local);
}

// Another program holds the database while 50 events are posted, for
// longer than one busy timeout (about 6 s in all): posting writes nothing
// itself, the queue waits the lock out, and every row is stored afterwards,
// in order, stamped with the time it was posted. The failure is reported
// once and so is the recovery.
TEST_F(EventLogTest, EventsPostedDuringALongLockAreAllStoredInOrderAfterIt) {
    RecordedStates states;
    states.Attach(events);
    LockHolder holder(dbPath, folder.file("locked"));
    ASSERT_TRUE(holder.locked());
    const std::string before = LocalStamp();
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i) {
        expected.push_back("    Killed by Sending Message WM_CLOSE helper (" + std::to_string(1000 + i) + ")");
        events.Post(expected.back());
    }
    const std::string posted = LocalStamp();
    EXPECT_FALSE(events.WaitUntilWritten(std::chrono::milliseconds(0)));  // all still queued
    // Held until the queue has waited out one busy timeout and said so.
    for (int i = 0; i < 3000 && states.Texts().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(states.Texts().size(), 1u);
    EXPECT_EQ(holder.Release(), 0);

    EXPECT_TRUE(events.Flush(std::chrono::seconds(30)).unstored.empty());
    auto rows = QueryFile(dbPath, "SELECT Quietreaper_Date || '|' || Quietreaper_Time, Quietreaper_Event "
                                  "FROM Quietreaper_EventLog WHERE Quietreaper_Event <> 'holder' "
                                  "ORDER BY Quietreaper_EventId");
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string stamp = rows[i].substr(0, 19);
        EXPECT_EQ(rows[i].substr(20), expected[i]);
        EXPECT_TRUE(stamp >= before && stamp <= posted) << stamp << " not within " << before << " .. " << posted;
    }
    const std::vector<std::string> reported = states.Texts();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "Event Log Write Failed: database is locked - Events are Kept and Written when the "
                           "Database is Free");
    EXPECT_EQ(reported[1], "Event Log Written Again");
    events.SetStateCallback(nullptr);
}

// A lock held for longer than the flush waits: Flush hands back every event
// with its text, in order, and nothing of them reaches the file, then or
// after the lock is gone. The queue goes on working afterwards.
TEST_F(EventLogTest, FlushHandsBackEveryEventALongerLockKeptOut) {
    EventLogQueue queue(std::chrono::milliseconds(300));
    queue.UseDatabase(dbPath);
    LockHolder holder(dbPath, folder.file("locked"));
    ASSERT_TRUE(holder.locked());
    const std::vector<std::string> texts = {"Velmor Quietreaper EventLog Start", "it's lost",
                                            "Velmor Quietreaper EventLog End"};
    for (const std::string& text : texts) queue.Post(text);
    const EventLogFlush flush = queue.Flush(std::chrono::seconds(1));
    EXPECT_EQ(Texts(flush.unstored), texts);
    EXPECT_EQ(flush.notKept, 0u);
    for (const LoggedEvent& event : flush.unstored) {
        EXPECT_EQ(event.date.size(), 10u);
        EXPECT_EQ(event.time.size(), 8u);
    }
    EXPECT_EQ(holder.Release(), 0);

    queue.Post("after the lock");
    EXPECT_TRUE(queue.Flush(std::chrono::seconds(30)).unstored.empty());
    EXPECT_EQ(StoredEvents(dbPath), (std::vector<std::string>{"holder", "after the lock"}));
}

// Events posted before the database is known wait for it; without one by
// the flush they all come back.
TEST_F(EventLogTest, EventsWaitForTheDatabaseToBeKnown) {
    EventLogQueue queue;
    queue.Post("early");
    EXPECT_FALSE(queue.WaitUntilWritten(std::chrono::milliseconds(50)));
    queue.UseDatabase(dbPath);
    queue.Post("later");
    EXPECT_TRUE(queue.Flush(std::chrono::seconds(30)).unstored.empty());
    EXPECT_EQ(StoredEvents(dbPath), (std::vector<std::string>{"early", "later"}));

    EventLogQueue nowhere;
    nowhere.Post("never written");
    EXPECT_EQ(Texts(nowhere.Flush(std::chrono::milliseconds(100)).unstored),
              std::vector<std::string>{"never written"});
}

// Run only as a child of the test below: writes QR_DATA_CHILD_COUNT events
// tagged QR_DATA_CHILD_TAG into QR_DATA_CHILD_DB.
TEST(EventLogChild, DISABLED_WriteEvents) {
    const char* db = std::getenv("QR_DATA_CHILD_DB");
    const char* tag = std::getenv("QR_DATA_CHILD_TAG");
    const char* count = std::getenv("QR_DATA_CHILD_COUNT");
    if (!db || !tag || !count) GTEST_SKIP() << "only run as a child process";
    EventLogQueue queue;
    queue.UseDatabase(db);
    for (int i = 0, n = std::atoi(count); i < n; ++i) {
        queue.Post(std::string(tag) + " " + std::to_string(i));
        if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // rows in several transactions
    }
    EXPECT_TRUE(queue.Flush(std::chrono::seconds(60)).unstored.empty());
}

// Two instances (the window and a command-line kill, say) write at the same
// time: each waits for the other's lock, so both keep all their rows.
TEST_F(EventLogTest, TwoProcessesWritingAtOnceKeepAllRows) {
    const std::string self = platform::CreateSystemPlatform()->roles().files.ownExecutablePath();
    ASSERT_FALSE(self.empty());
    constexpr int kPerChild = 150;
    auto start = [&](const std::string& tag) {
        const auto env = EnvironmentWith(
            {{"QR_DATA_CHILD_DB", dbPath}, {"QR_DATA_CHILD_TAG", tag}, {"QR_DATA_CHILD_COUNT", std::to_string(kPerChild)}});
        return std::make_unique<ChildProcess>(
            self, std::vector<std::string>{"--gtest_also_run_disabled_tests",
                                           "--gtest_filter=EventLogChild.DISABLED_WriteEvents"},
            env);
    };
    auto first = start("A");
    auto second = start("B");
    ASSERT_TRUE(first->started() && second->started());
    const auto firstEnd = first->WaitForExit(std::chrono::seconds(90));
    const auto secondEnd = second->WaitForExit(std::chrono::seconds(90));
    EXPECT_TRUE(ExitedWith(firstEnd, 0)) << first->out << first->err;
    EXPECT_TRUE(ExitedWith(secondEnd, 0)) << second->out << second->err;

    // Each child's rows are all there, in its own call order.
    for (const std::string tag : {"A", "B"}) {
        auto rows = QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog WHERE Quietreaper_Event "
                                      "LIKE '" + tag + " %' ORDER BY Quietreaper_EventId");
        std::vector<std::string> expected;
        for (int i = 0; i < kPerChild; ++i) expected.push_back(tag + " " + std::to_string(i));
        EXPECT_EQ(rows, expected) << tag;
    }
}

}  // namespace
}  // namespace qr::test
