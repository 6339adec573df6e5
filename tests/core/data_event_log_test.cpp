// The event log writer: row formats and order, values stored exactly,
// locks held by other processes, two writing processes at once, and the
// file read back by the sqlite3 program.

#include <cstdlib>
#include <regex>

#include "data/event_log.h"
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

// The row carries the local date and time of the call.
TEST_F(EventLogTest, RowHoldsTheLocalDateAndTimeOfTheCall) {
    auto localText = [](std::time_t t) {
        std::tm local = *std::localtime(&t);
        return FormatEventLogDate(local) + "|" + FormatEventLogTime(local);
    };
    const std::string before = localText(std::time(nullptr));
    ASSERT_TRUE(EventLogWriter("Velmor Quietreaper EventLog Start"));
    const std::string after = localText(std::time(nullptr));
    auto rows =
        QueryFile(dbPath, "SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM Quietreaper_EventLog");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(std::regex_match(rows[0], std::regex(R"(\d{4}-\d{2}-\d{2}\|\d{2}:\d{2}:\d{2}\|.*)"))) << rows[0];
    const std::string stamp = rows[0].substr(0, 19);
    EXPECT_TRUE(stamp >= before && stamp <= after) << stamp << " not within " << before << " .. " << after;
    EXPECT_EQ(rows[0].substr(20), "Velmor Quietreaper EventLog Start");
}

// Texts with quotes, statement separators, SQL, format directives, line
// breaks, non-ASCII characters or nothing at all are stored exactly, in call
// order (many of them within the same second), and never run.
TEST_F(EventLogTest, TextsAreStoredExactlyAndInCallOrder) {
    const std::vector<std::string> texts = {
        "",
        "it's",
        "x'); DROP TABLE Quietreaper_EventLog; --",
        "'; DELETE FROM Quietreaper_EventLog; SELECT '",
        "100% %s %q %n",
        "two\nlines",
        "Gr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93",
    };
    DatabaseEventWriter writer;
    for (int round = 0; round < 3; ++round)
        for (const std::string& text : texts) ASSERT_TRUE(writer.EventLogWriter(text)) << text;
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) expected.insert(expected.end(), texts.begin(), texts.end());
    EXPECT_EQ(StoredEvents(dbPath), expected);
    EXPECT_EQ(SharedConnection(), nullptr);
}

// Another process holds the write lock for longer than the busy timeout:
// the write fails, the caller carries on, and nothing stored is lost.
TEST_F(EventLogTest, LockHeldLongerThanTheTimeoutLosesOnlyTheNewRow) {
    ASSERT_TRUE(EventLogWriter("stored before"));
    SetDatabaseBusyTimeoutMs(300);
    LockHolder holder(dbPath, folder.file("locked"));
    ASSERT_TRUE(holder.locked());
    EXPECT_FALSE(EventLogWriter("lost"));
    // Reading the schema waits for the lock too, then gives up: the count
    // statement cannot be prepared.
    EXPECT_EQ(CountRows("Quietreaper_EventLog", true, true), -1);
    EXPECT_EQ(SharedConnection(), nullptr);
    EXPECT_EQ(holder.Release(), 0);
    EXPECT_TRUE(EventLogWriter("stored after"));
    EXPECT_EQ(StoredEvents(dbPath), (std::vector<std::string>{"stored before", "holder", "stored after"}));
}

// Run only as a child of the test below: writes QR_DATA_CHILD_COUNT events
// tagged QR_DATA_CHILD_TAG into QR_DATA_CHILD_DB.
TEST(EventLogChild, DISABLED_WriteEvents) {
    const char* db = std::getenv("QR_DATA_CHILD_DB");
    const char* tag = std::getenv("QR_DATA_CHILD_TAG");
    const char* count = std::getenv("QR_DATA_CHILD_COUNT");
    if (!db || !tag || !count) GTEST_SKIP() << "only run as a child process";
    SetDatabasePath(db);
    int failures = 0;
    for (int i = 0, n = std::atoi(count); i < n; ++i)
        if (!EventLogWriter(std::string(tag) + " " + std::to_string(i))) ++failures;
    EXPECT_EQ(failures, 0);
}

// Two instances (the window and a command-line kill, say) write at the same
// time: each waits for the other's lock, so both keep all their rows.
TEST_F(EventLogTest, TwoProcessesWritingAtOnceKeepAllRows) {
    const std::string self = platform::CreateSystemPlatform()->ownExecutablePath();
    ASSERT_FALSE(self.empty());
    constexpr int kPerChild = 150;
    auto start = [&](const std::string& tag) {
        return std::make_unique<PipedProcess>(
            "QR_DATA_CHILD_DB=" + ShellQuoted(dbPath) + " QR_DATA_CHILD_TAG=" + tag +
                " QR_DATA_CHILD_COUNT=" + std::to_string(kPerChild) + " " + ShellQuoted(self) +
                " --gtest_also_run_disabled_tests --gtest_filter=EventLogChild.DISABLED_WriteEvents 2>&1",
            "r");
    };
    auto first = start("A");
    auto second = start("B");
    ASSERT_TRUE(first->started() && second->started());
    const std::string firstOutput = first->ReadAll();
    const std::string secondOutput = second->ReadAll();
    EXPECT_EQ(first->Wait(), 0) << firstOutput;
    EXPECT_EQ(second->Wait(), 0) << secondOutput;

    // Each child's rows are all there, in its own call order.
    for (const std::string tag : {"A", "B"}) {
        auto rows = QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog WHERE Quietreaper_Event "
                                      "LIKE '" + tag + " %' ORDER BY Quietreaper_EventId");
        std::vector<std::string> expected;
        for (int i = 0; i < kPerChild; ++i) expected.push_back(tag + " " + std::to_string(i));
        EXPECT_EQ(rows, expected) << tag;
    }
}

// A tool we did not write reads what we wrote.
TEST_F(EventLogTest, TheSqlite3ProgramReadsTheLog) {
    const std::vector<std::string> texts = {"Velmor Quietreaper EventLog Start", "it's; 100% done",
                                            "Gr\xc3\xb6\xc3\x9f" "e", "Velmor Quietreaper EventLog End"};
    for (const std::string& text : texts) ASSERT_TRUE(EventLogWriter(text));
    PipedProcess check("sqlite3 -batch -noheader " + ShellQuoted(dbPath) +
                           " 'PRAGMA integrity_check;' "
                           "'SELECT Quietreaper_Event, length(Quietreaper_Date), length(Quietreaper_Time) "
                           "FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId;' 2>&1",
                       "r");
    ASSERT_TRUE(check.started());
    const std::string text = check.ReadAll();
    EXPECT_EQ(check.Wait(), 0) << text;
    std::string expected = "ok\n";
    for (const std::string& t : texts) expected += t + "|10|8\n";
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace qr::test
