// The database object against real files: bad paths and files, locks held
// by another connection, transactions that fail half way, values bound as
// parameters, and the list fillers' formats.

#include <cstdio>

#include "data/database.h"
#include "data/database_queries.h"
#include "data/event_log.h"
#include "data/event_log_query.h"
#include "data_test_support.h"

namespace qr::test {
namespace {

using DatabaseTest = DataTest;

const std::string kEventInsert =
    "INSERT INTO Quietreaper_EventLog( Quietreaper_Date, Quietreaper_Time, Quietreaper_Event) ";

LoggedEvent Row(const std::string& text) { return {"2021-03-07", "09:05:03", text}; }

// Every operation on a path that cannot be opened fails the way callers
// expect, says so with the open error line, and creates nothing.
TEST_F(DatabaseTest, UnopenablePathsFailEveryOperationWithoutCreatingFiles) {
    std::ofstream(folder.file("plain-file")) << "not a folder";
    fs::path previous = fs::current_path();
    fs::current_path(folder.path());  // a stray "None" would land here
    for (const std::string& path : {std::string("None"), folder.file("plain-file") + "/Quietreaper.sq3"}) {
        SCOPED_TRACE(path);
        const std::string line = "Error Opening Database " + path + ": unable to open database file ";
        Database bad(path);
        const DbStatus opened = bad.Open();
        EXPECT_FALSE(opened);
        EXPECT_EQ(OpenErrorText(path, opened), line);
        EXPECT_FALSE(bad.isOpen());
        EXPECT_FALSE(bad.Execute("SELECT 1"));

        const RecordCount count = CountEventRecords(bad);
        EXPECT_EQ(count.total, 0);
        EXPECT_EQ(count.notices.outputLines, std::vector<std::string>{line});
        EXPECT_TRUE(count.notices.messages.empty());

        // The queue gives such events up at once instead of waiting for a lock.
        EventLogQueue queue;
        queue.UseDatabase(path);
        queue.Post("lost");
        const EventLogFlush flush = queue.Flush(std::chrono::seconds(30));
        EXPECT_EQ(Texts(flush.unstored), std::vector<std::string>{"lost"});
    }
    EXPECT_FALSE(fs::exists(folder.file("None")));
    fs::current_path(previous);
}

// A missing file is not created by opening it: otherwise the next start
// would take the empty file for the database and lose every event.
TEST_F(DatabaseTest, MissingFileFailsEveryOperationAndIsNotCreated) {
    const std::string missing = folder.file("missing.sq3");
    Database absent(missing);
    EXPECT_FALSE(absent.Open());
    const RecordCount count = CountEventRecords(absent);
    EXPECT_EQ(count.total, 0);
    ASSERT_EQ(count.notices.outputLines.size(), 1u);
    EXPECT_EQ(count.notices.outputLines[0], "Error Opening Database " + missing + ": unable to open database file ");
    EXPECT_FALSE(fs::exists(missing));
}

// A database without the tables (an empty file is an empty database): the
// statements fail for want of tables, and nothing crashes.
TEST_F(DatabaseTest, FileWithoutTablesFailsStatements) {
    const std::string empty = folder.file("empty.sq3");
    std::ofstream{empty};
    Database bare(empty);
    EXPECT_EQ(CountEventRecords(bare).total, -1);
    ASSERT_TRUE(bare.Open());
    EXPECT_FALSE(StoreEventRows(bare, {Row("lost")}));

    VectorListBox list;
    DbResult<int> listed =
        FillListBoxFromQuery(bare, "SELECT Quietreaper_SKId, Quietreaper_SKName FROM Quietreaper_ScanKill", {}, list,
                             2, "%s");
    ASSERT_FALSE(listed);
    EXPECT_EQ(list.lines, std::vector<std::string>{kNoDataText});
    EXPECT_EQ(ListQueryErrorText(listed.status()), "SQL Error no such table: Quietreaper_ScanKill");

    VectorEventList events;
    const std::string select = "SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM Quietreaper_EventLog";
    DbResult<int> filled = FillEventListFromQuery(bare, select, {}, events);
    ASSERT_FALSE(filled);
    EXPECT_EQ(EventQueryErrorText(filled.status(), select),
              "SQL Error:  no such table: Quietreaper_EventLog!!!! \nSQL Statement: " + select);
}

// A file that is not a database: every operation fails and the file keeps
// its bytes.
TEST_F(DatabaseTest, FileThatIsNotADatabaseIsLeftUntouched) {
    const std::string path = folder.file("notes.sq3");
    const std::string content(3000, 'x');
    std::ofstream(path, std::ios::binary) << content;
    Database notes(path);
    EXPECT_EQ(CountEventRecords(notes).total, -1);
    ASSERT_TRUE(notes.Open());
    EXPECT_FALSE(StoreEventRows(notes, {Row("lost")}));
    VectorEventList events;
    DbResult<int> filled = FillEventListFromQuery(notes, "SELECT 1, 2, 3 FROM Quietreaper_EventLog", {}, events);
    ASSERT_FALSE(filled);
    EXPECT_NE(filled.status().message.find("file is not a database"), std::string::npos);
    notes.Close();
    EXPECT_EQ(ReadWholeFile(path), content);
}

// A failing statement in the middle of a transaction: closing the
// connection rolls the whole transaction back and leaves no lock behind.
TEST_F(DatabaseTest, FailedMiddleStatementChangesNothingOnceClosed) {
    ASSERT_TRUE(WriteEvent("kept"));
    ASSERT_TRUE(database.Open());
    ASSERT_TRUE(database.BeginImmediate());
    ASSERT_TRUE(database.Execute(kEventInsert + "VALUES(?1, ?2, ?3)", {"d", "t", "first"}));
    EXPECT_FALSE(database.Execute("INSERT INTO NoSuchTable VALUES(1)"));
    database.Close();
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"kept"});
    EXPECT_TRUE(WriteEvent("after"));
    EXPECT_EQ(CountInFile(dbPath, "Quietreaper_EventLog"), 2);
}

// A user action that holds the database mid-transaction holds up the event
// log's own connection only until it closes; the row is then stored.
TEST_F(DatabaseTest, EventWrittenOnceAnOpenTransactionCloses) {
    ASSERT_TRUE(database.Open());
    ASSERT_TRUE(database.BeginImmediate());
    ASSERT_TRUE(database.Execute(kEventInsert + "VALUES(?1, ?2, ?3)", {"d", "t", "unfinished"}));
    events.Post("written");
    EXPECT_FALSE(events.WaitUntilWritten(std::chrono::milliseconds(300)));
    database.Close();
    EXPECT_TRUE(events.WaitUntilWritten(std::chrono::seconds(30)));
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"written"});
}

TEST_F(DatabaseTest, CountRowsCountsAndFailsForAMissingTable) {
    ASSERT_TRUE(database.Open());
    EXPECT_EQ(*CountRows(database, "Quietreaper_EventLog"), 0);
    ASSERT_TRUE(StoreEventRows(database, {Row("1"), Row("2")}));
    EXPECT_EQ(*CountRows(database, "Quietreaper_EventLog"), 2);
    EXPECT_FALSE(CountRows(database, "NoSuchTable"));
}

TEST_F(DatabaseTest, ListBoxLinesFollowTheStorageClassOfEachColumn) {
    ASSERT_TRUE(database.Open());
    struct Case {
        std::string select;
        SqlValues values;
        int columns;
        std::string format;
        std::vector<std::string> lines;
        std::vector<long> data;
    };
    const Case cases[] = {
        {"SELECT 7, 'alpha' UNION ALL SELECT 9, 'beta'", {}, 2, "%s", {"alpha", "beta"}, {7, 9}},
        {"SELECT 3, 42, 2.5", {}, 3, "%s = %s", {"42 = 2.500000"}, {3}},
        {"SELECT 4, 'n', -1, 0.125", {}, 4, "[%s|%s|%s]", {"[n|-1|0.125000]"}, {4}},
        // A cell is text, never a format: "%s" and "%n" in a value stay as they are.
        {"SELECT 5, '100% %s %n'", {}, 2, "%s", {"100% %s %n"}, {5}},
        // A bound value is a value, whatever it holds.
        {"SELECT ?1, ?2", {std::int64_t{6}, "'); DROP TABLE x; --"}, 2, "%s", {"'); DROP TABLE x; --"}, {6}},
        {"SELECT 1, 'x' WHERE 0", {}, 2, "%s", {kNoDataText}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        VectorListBox list;
        list.AddLine("old line");
        DbResult<int> rows = FillListBoxFromQuery(database, c.select, c.values, list, c.columns, c.format);
        ASSERT_TRUE(rows);
        EXPECT_EQ(list.lines, c.lines);
        EXPECT_EQ(list.data, c.data);
        EXPECT_EQ(*rows, c.lines[0] == kNoDataText ? 0 : static_cast<int>(c.lines.size()));
    }
}

TEST_F(DatabaseTest, EventListRowsJoinDateAndTime) {
    ExecInFile(dbPath, kEventInsert + "VALUES('2021-03-07','09:05:03','one'); " + kEventInsert +
                           "VALUES('2021-03-08','10:00:00',''); ");
    ASSERT_TRUE(database.Open());
    VectorEventList events;
    events.AddRow("stale", "row");
    DbResult<int> rows = FillEventListFromQuery(database,
                                                "SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM "
                                                "Quietreaper_EventLog ORDER BY Quietreaper_EventId DESC",
                                                {}, events);
    EXPECT_EQ(*rows, 2);
    EXPECT_EQ(events.rows, (std::vector<EventRow>{{"2021-03-08 10:00:00", ""}, {"2021-03-07 09:05:03", "one"}}));
}

// A statement that fails part way (a damaged page, say; here an integer
// overflow from the third row on) ends the reading loops at the first error
// with the rows read so far, instead of stepping it again for ever.
TEST_F(DatabaseTest, ReadingLoopsStopAtTheFirstStepError) {
    ASSERT_TRUE(database.Open());
    const std::string rows = "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) ";
    const std::string failFromThree = "CASE WHEN i >= 3 THEN abs(-9223372036854775807 - 1) ELSE i END";
    VectorListBox list;
    EXPECT_EQ(*FillListBoxFromQuery(database, rows + "SELECT " + failFromThree + ", 'row' || i FROM n", {}, list, 2,
                                    "%s"),
              2);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"row1", "row2"}));
    VectorEventList events;
    EXPECT_EQ(*FillEventListFromQuery(database, rows + "SELECT 'd', " + failFromThree + ", 'e' FROM n", {}, events),
              2);
}

}  // namespace
}  // namespace qr::test
