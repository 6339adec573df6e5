// The database access operations against real files: bad paths and files,
// locks held by another process, batches that fail half way, and the list
// fillers' formats.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "data/database.h"
#include "data/event_log.h"
#include "data_test_support.h"

namespace qr::test {
namespace {

using DatabaseTest = DataTest;

const std::string kEventInsert =
    "INSERT INTO Quietreaper_EventLog( Quietreaper_Date, Quietreaper_Time, Quietreaper_Event) ";

// Every operation on a path that cannot be opened fails the way callers
// expect, reports the open error once per open, and creates nothing.
TEST_F(DatabaseTest, UnopenablePathsFailEveryOperationWithoutCreatingFiles) {
    std::ofstream(folder.file("plain-file")) << "not a folder";
    fs::path previous = fs::current_path();
    fs::current_path(folder.path());  // a stray "None" would land here
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : {Case{"None", "unable to open database file"},
                          Case{folder.file("plain-file") + "/Quietreaper.sq3", "unable to open database file"}}) {
        SCOPED_TRACE(c.path);
        output.lines.clear();
        SetDatabasePath(c.path);
        EXPECT_FALSE(OpenDatabase());
        EXPECT_EQ(SharedConnection(), nullptr);
        EXPECT_FALSE(ExecuteSql("BEGIN IMMEDIATE TRANSACTION;COMMIT;", true, true));
        EXPECT_EQ(CountRows("Quietreaper_EventLog", true, true), 0);
        EXPECT_FALSE(EventLogWriter("lost"));
        const std::string line = "Error Opening Database " + c.path + ": " + c.reason + " ";
        EXPECT_EQ(outputTexts(), std::vector<std::string>(4, line));
        EXPECT_TRUE(prompts.messages.empty());
    }
    EXPECT_FALSE(fs::exists(folder.file("None")));
    fs::current_path(previous);
}

TEST_F(DatabaseTest, WithoutAnOutputTargetTheOpenErrorGoesToStandardError) {
    SetDatabaseOutputTarget(nullptr);
    SetDatabasePath(kNoDatabasePath);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error Opening Database None: unable to open database file \n");
}

// A missing file is not created by opening it: otherwise the next start
// would take the empty file for the database and lose every event.
TEST_F(DatabaseTest, MissingFileFailsEveryOperationAndIsNotCreated) {
    const std::string missing = folder.file("missing.sq3");
    SetDatabasePath(missing);
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(CountRows("Quietreaper_EventLog", true, true), 0);
    EXPECT_FALSE(EventLogWriter("lost"));
    EXPECT_FALSE(fs::exists(missing));
    ASSERT_FALSE(output.lines.empty());
    EXPECT_EQ(output.lines[0].text, "Error Opening Database " + missing + ": unable to open database file ");
}

// A database without the tables (an empty file is an empty database): the
// statements fail for want of tables, and nothing crashes.
TEST_F(DatabaseTest, FileWithoutTablesFailsStatements) {
    const std::string empty = folder.file("empty.sq3");
    std::ofstream{empty};
    SetDatabasePath(empty);
    EXPECT_TRUE(OpenDatabase());
    CloseDatabase();
    EXPECT_EQ(CountRows("Quietreaper_EventLog", true, true), -1);
    EXPECT_FALSE(EventLogWriter("lost"));
    EXPECT_FALSE(
        ExecuteSql("BEGIN IMMEDIATE TRANSACTION;" + kEventInsert + "VALUES('a','b','c'); COMMIT;", true, true));
    EXPECT_TRUE(output.lines.empty());

    ASSERT_TRUE(OpenDatabase());
    VectorListBox list;
    EXPECT_EQ(
        FillListBoxFromQuery("SELECT Quietreaper_SKId, Quietreaper_SKName FROM Quietreaper_ScanKill", list, 2, "%s"),
        0);
    EXPECT_EQ(list.lines, std::vector<std::string>{kNoDataText});
    VectorEventList events;
    const std::string select = "SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM Quietreaper_EventLog";
    EXPECT_EQ(FillEventListFromQuery(select, events), 0);
    CloseDatabase();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, "SQL Error no such table: Quietreaper_ScanKill");
    EXPECT_EQ(prompts.messages[1].text,
              "SQL Error:  no such table: Quietreaper_EventLog!!!! \nSQL Statement: " + select);
}

// A file that is not a database: every operation fails and the file keeps
// its bytes.
TEST_F(DatabaseTest, FileThatIsNotADatabaseIsLeftUntouched) {
    const std::string path = folder.file("notes.sq3");
    const std::string content(3000, 'x');
    std::ofstream(path, std::ios::binary) << content;
    SetDatabasePath(path);
    EXPECT_EQ(CountRows("Quietreaper_EventLog", true, true), -1);
    EXPECT_FALSE(EventLogWriter("lost"));
    EXPECT_FALSE(ExecuteSql("BEGIN IMMEDIATE TRANSACTION;COMMIT;", true, true));
    ASSERT_TRUE(OpenDatabase());
    VectorEventList events;
    EXPECT_EQ(FillEventListFromQuery("SELECT 1, 2, 3 FROM Quietreaper_EventLog", events), 0);
    CloseDatabase();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("file is not a database"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path), content);
}

// Runs checks in a child process that cannot write to folders it does not
// own (root becomes nobody there, as permissions do not stop root); returns
// the child's mask of failed checks, 0 when all held.
int RunWithoutRoot(const std::function<int()>& checks) {
    constexpr uid_t kNobody = 65534;
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(30);  // a stuck child ends by itself
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(100);
        _exit(checks());
    }
    if (pid < 0) return 200;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 201;
}

// A database whose folder may not be written: it still reads, every write
// fails (its journal cannot be made beside it) and changes nothing, and no
// new database can be made there.
TEST_F(DatabaseTest, FolderWithoutWritePermissionKeepsWhatIsStored) {
    ASSERT_TRUE(EventLogWriter("stored"));
    const fs::path locked = folder.path() / "locked";
    fs::create_directory(locked);
    const std::string path = (locked / "Quietreaper.sq3").string();
    const std::string fresh = (locked / "fresh.sq3").string();
    fs::copy_file(dbPath, path);
    using fs::perms;
    fs::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                              perms::others_read | perms::others_write);
    fs::permissions(locked, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                perms::others_read | perms::others_exec);
    CloseDatabase();

    const int failed = RunWithoutRoot([&] {
        int mask = 0;
        SetDatabasePath(path);
        if (CountRows("Quietreaper_EventLog", true, true) != 1) mask |= 1;
        if (EventLogWriter("lost")) mask |= 2;
        if (ExecuteSql("BEGIN IMMEDIATE TRANSACTION;" + kEventInsert + "VALUES('d','t','lost'); COMMIT;", true,
                       true))
            mask |= 4;
        if (CountRows("Quietreaper_EventLog", true, true) != 1) mask |= 8;
        SetDatabasePath(fresh);
        if (OpenDatabase()) mask |= 16;
        CloseDatabase();
        return mask;
    });
    fs::permissions(locked, perms::owner_all);
    EXPECT_EQ(failed, 0) << "mask of failed checks (1 read, 2 writer, 4 batch, 8 reread, 16 new file)";
    EXPECT_EQ(QueryFile(path, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"stored"});
    EXPECT_FALSE(fs::exists(fresh));
}

// The batch shape of every writer: a failing statement in the middle rolls
// the whole batch back when the connection closes, and leaves no lock.
TEST_F(DatabaseTest, FailedMiddleStatementWithCloseAfterChangesNothing) {
    ASSERT_TRUE(EventLogWriter("kept"));
    const std::string batch = "BEGIN IMMEDIATE TRANSACTION;" + kEventInsert + "VALUES('d','t','first'); " +
                              "INSERT INTO NoSuchTable VALUES(1); " + kEventInsert + "VALUES('d','t','third'); COMMIT;";
    EXPECT_FALSE(ExecuteSql(batch, true, true));
    EXPECT_EQ(SharedConnection(), nullptr);
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"kept"});
    EXPECT_TRUE(EventLogWriter("after"));
    EXPECT_EQ(CountInFile(dbPath, "Quietreaper_EventLog"), 2);
}

// The event writer opens the shared slot itself; a caller's handle that is
// still open there (mid-transaction) must not keep a lock that makes the
// write fail.
TEST_F(DatabaseTest, WriterInsideAnOpenTransactionStillStoresItsRow) {
    SetDatabaseBusyTimeoutMs(200);
    ASSERT_TRUE(OpenDatabase());
    ASSERT_TRUE(ExecuteSql("BEGIN IMMEDIATE TRANSACTION;" + kEventInsert + "VALUES('d','t','unfinished');", false,
                           false));
    EXPECT_TRUE(EventLogWriter("written"));
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"written"});
}

TEST_F(DatabaseTest, CountRowsCountsAndKeepsTheConnectionAsAsked) {
    EXPECT_EQ(CountRows("Quietreaper_EventLog", true, false), 0);
    EXPECT_NE(SharedConnection(), nullptr);
    ASSERT_TRUE(ExecuteSql("BEGIN IMMEDIATE TRANSACTION;" + kEventInsert + "VALUES('d','t','1'); " + kEventInsert +
                               "VALUES('d','t','2'); COMMIT;",
                           false, false));
    EXPECT_EQ(CountRows("Quietreaper_EventLog", false, true), 2);
    EXPECT_EQ(SharedConnection(), nullptr);
    EXPECT_EQ(CountRows("NoSuchTable", true, true), -1);
}

TEST_F(DatabaseTest, ListBoxLinesFollowTheStorageClassOfEachColumn) {
    ASSERT_TRUE(OpenDatabase());
    struct Case {
        std::string select;
        int columns;
        std::string format;
        std::vector<std::string> lines;
        std::vector<long> data;
    };
    const Case cases[] = {
        {"SELECT 7, 'alpha' UNION ALL SELECT 9, 'beta'", 2, "%s", {"alpha", "beta"}, {7, 9}},
        {"SELECT 3, 42, 2.5", 3, "%s = %s", {"42 = 2.500000"}, {3}},
        {"SELECT 4, 'n', -1, 0.125", 4, "[%s|%s|%s]", {"[n|-1|0.125000]"}, {4}},
        // A cell is text, never a format: "%s" and "%n" in a value stay as they are.
        {"SELECT 5, '100% %s %n'", 2, "%s", {"100% %s %n"}, {5}},
        {"SELECT 1, 'x' WHERE 0", 2, "%s", {kNoDataText}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        VectorListBox list;
        list.AddLine("old line");
        int rows = FillListBoxFromQuery(c.select, list, c.columns, c.format);
        EXPECT_EQ(list.lines, c.lines);
        EXPECT_EQ(list.data, c.data);
        EXPECT_EQ(rows, c.lines[0] == kNoDataText ? 0 : static_cast<int>(c.lines.size()));
    }
    CloseDatabase();
}

TEST_F(DatabaseTest, EventListRowsJoinDateAndTime) {
    ExecInFile(dbPath, kEventInsert + "VALUES('2021-03-07','09:05:03','one'); " + kEventInsert +
                           "VALUES('2021-03-08','10:00:00',''); ");
    ASSERT_TRUE(OpenDatabase());
    VectorEventList events;
    events.AddRow("stale", "row");
    EXPECT_EQ(FillEventListFromQuery("SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM "
                                     "Quietreaper_EventLog ORDER BY Quietreaper_EventId DESC",
                                     events),
              2);
    CloseDatabase();
    EXPECT_EQ(events.rows, (std::vector<EventRow>{{"2021-03-08 10:00:00", ""}, {"2021-03-07 09:05:03", "one"}}));
}

// A statement that keeps failing part way (a damaged page, say) ends the
// reading loops at the first error with the rows read so far, instead of
// stepping it again for ever.
TEST_F(DatabaseTest, ReadingLoopsStopAtTheFirstStepError) {
    ASSERT_TRUE(OpenDatabase());
    auto failFromThirdRow = [](sqlite3_context* context, int, sqlite3_value** values) {
        if (sqlite3_value_int(values[0]) >= 3)
            sqlite3_result_error(context, "damaged", -1);
        else
            sqlite3_result_int(context, sqlite3_value_int(values[0]));
    };
    ASSERT_EQ(sqlite3_create_function(SharedConnection(), "fail_from_three", 1, SQLITE_UTF8, nullptr,
                                      failFromThirdRow, nullptr, nullptr),
              SQLITE_OK);
    const std::string rows = "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) ";
    VectorListBox list;
    EXPECT_EQ(FillListBoxFromQuery(rows + "SELECT fail_from_three(i), 'row' || i FROM n", list, 2, "%s"), 2);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"row1", "row2"}));
    VectorEventList events;
    EXPECT_EQ(FillEventListFromQuery(rows + "SELECT 'd', fail_from_three(i), 'e' FROM n", events), 2);
    CloseDatabase();
}

// Every value goes into SQL text through SQLite's own quoting.
TEST(DatabaseQuoting, QuotesAreDoubled) {
    EXPECT_EQ(SqlQuote("it's"), "it''s");
    EXPECT_EQ(SqlQuote("'); DROP TABLE x; --"), "''); DROP TABLE x; --");
    EXPECT_EQ(SqlQuote(""), "");
}

}  // namespace
}  // namespace qr::test
