// The event log viewer's logic: the range query and its status line, the
// pickers it moves, the date check and the four maintenance actions.

#include <algorithm>
#include <random>

#include "data/event_log.h"
#include "data/event_log_id_range.h"
#include "data/event_log_query.h"
#include "data_test_support.h"

namespace qr::test {
namespace {

class EventLogQueryTest : public DataTest {
protected:
    // Rows inserted in the order given (their ids follow that order).
    void Insert(const std::vector<std::pair<std::string, std::string>>& dateAndText) {
        std::vector<LoggedEvent> rows;
        for (const auto& [date, text] : dateAndText) rows.push_back({date, "12:00:00", text});
        Database writer(dbPath);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(StoreEventRows(writer, rows));
    }
    void InsertMany(const std::string& date, int count) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < count; ++i) rows.push_back({date, "row " + std::to_string(i)});
        Insert(rows);
    }
    // What the plain statement gives on a connection of the test's own.
    std::vector<EventRow> Reference(const EventDate& start, const EventDate& end, int limit) {
        std::vector<EventRow> rows;
        const BoundQuery query = BuildEventLogStatement(start, end, limit);
        for (const std::string& row : QueryFile(dbPath, query.sql, query.values)) {
            auto first = row.find('|'), second = row.find('|', first + 1);
            rows.push_back({row.substr(0, first) + " " + row.substr(first + 1, second - first - 1),
                            row.substr(second + 1)});
        }
        return rows;
    }
};

constexpr EventDate kMarch7{2021, 3, 7};

TEST(EventLogQueryTexts, LimitsStatusTextsAndDates) {
    for (auto [index, limit] : {std::pair{-1, 100}, {0, 100}, {1, 200}, {2, 500}, {3, 0}})
        EXPECT_EQ(LimitForIndex(index), limit) << index;
    EXPECT_EQ(EventListStatusText(0, 57), "There is No Event Log Data to Show ...");
    EXPECT_EQ(EventListStatusText(1, 57), "1 Event Listed (out of 57 in Database)");
    EXPECT_EQ(EventListStatusText(3, 57), "3 Events Listed (out of 57 in Database)");
    EXPECT_EQ(FormatEventDate({2021, 3, 7}), "2021-03-07");
    EXPECT_EQ(ParseEventDate("2021-03-07 09:05:03"), (EventDate{2021, 3, 7}));
    EXPECT_EQ(ParseEventDate("garbage text"), std::nullopt);
    EXPECT_EQ(ParseEventDate(" "), std::nullopt);
    const BoundQuery limited = BuildEventLogStatement({2021, 3, 1}, kMarch7, 100);
    EXPECT_EQ(limited.sql,
              "SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM Quietreaper_EventLog "
              "WHERE Quietreaper_Date >= ?1 AND Quietreaper_Date <= ?2 "
              "ORDER BY Quietreaper_EventId DESC LIMIT ?3 ");
    EXPECT_EQ(limited.values, (SqlValues{"2021-03-01", "2021-03-07", std::int64_t{100}}));
    const BoundQuery all = BuildEventLogStatement(kMarch7, kMarch7, 0);
    EXPECT_TRUE(all.sql.ends_with("<= ?2 ORDER BY Quietreaper_EventId DESC "));
    EXPECT_EQ(all.values, (SqlValues{"2021-03-07", "2021-03-07"}));
}

TEST(EventLogQueryTexts, DateCheck) {
    DateRangeCheck bad = CheckDateRange({2021, 3, 8}, kMarch7);
    EXPECT_FALSE(bad.consistent);
    EXPECT_EQ(bad.statusText, "Date Inconsistency !!! Please Check Start and End Dates before Querying Data ..");
    for (EventDate start : {kMarch7, EventDate{2020, 12, 31}}) {
        DateRangeCheck good = CheckDateRange(start, kMarch7);
        EXPECT_TRUE(good.consistent);
        EXPECT_EQ(good.statusText, "");
    }
}

// Newest first, limited, the pickers moved to the oldest and newest listed
// dates, and the status line counting against the dialog's total.
TEST_F(EventLogQueryTest, RangeIsListedNewestFirstAndMovesThePickers) {
    Insert({{"2021-03-01", "before"}, {"2021-03-05", "a"}, {"2021-03-06", "b"}, {"2021-03-06", "it's"},
            {"2021-03-09", "after"}});
    VectorEventList list;
    EventLogQueryResult r = RunEventLogQuery(database, {2021, 3, 2}, {2021, 3, 8}, 0, 57, list);
    EXPECT_EQ(list.rows, (std::vector<EventRow>{{"2021-03-06 12:00:00", "it's"},
                                                {"2021-03-06 12:00:00", "b"},
                                                {"2021-03-05 12:00:00", "a"}}));
    EXPECT_EQ(r.listed, 3);
    EXPECT_EQ(r.statusText, "3 Events Listed (out of 57 in Database)");
    EXPECT_EQ(r.newStart, (EventDate{2021, 3, 5}));
    EXPECT_EQ(r.newEnd, (EventDate{2021, 3, 6}));

    r = RunEventLogQuery(database, {2021, 3, 9}, {2021, 3, 9}, 0, 57, list);
    EXPECT_EQ(r.statusText, "1 Event Listed (out of 57 in Database)");

    // A day without events: an empty list, the no-data text, pickers kept.
    r = RunEventLogQuery(database, {2021, 3, 3}, {2021, 3, 4}, 0, 57, list);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(r.statusText, "There is No Event Log Data to Show ...");
    EXPECT_FALSE(r.newStart || r.newEnd);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_FALSE(database.isOpen());
}

TEST_F(EventLogQueryTest, LimitEntriesBoundTheList) {
    InsertMany("2021-03-07", 600);
    InsertMany("2021-03-08", 5);
    VectorEventList list;
    for (auto [index, expected] : {std::pair{0, 100}, {1, 200}, {2, 500}, {3, 600}}) {
        EventLogQueryResult r = RunEventLogQuery(database, kMarch7, kMarch7, index, 605, list);
        EXPECT_EQ(r.listed, expected) << index;
        ASSERT_EQ(list.rows.size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(list.rows.front().event, "row 599");
        EXPECT_EQ(list.rows.back().event, "row " + std::to_string(600 - expected));
    }
}

// The query walks event ids between bounds found through the date index.
// Whatever order the dates were written in (a clock set back, a copied
// database), it lists exactly what the plain statement lists; also on a
// database without the date index.
TEST_F(EventLogQueryTest, ListsExactlyWhatThePlainStatementListsForAnyDateOrder) {
    std::mt19937 random(12345);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 3000; ++i) {
        int day = 1 + static_cast<int>(random() % 28);
        int month = 1 + static_cast<int>(random() % 3);
        rows.push_back({FormatEventDate({2021, month, day}), "event " + std::to_string(i)});
    }
    std::sort(rows.begin(), rows.begin() + 2000);  // mostly ascending, then scattered
    Insert(rows);
    const std::pair<EventDate, EventDate> ranges[] = {
        {{2021, 1, 1}, {2021, 3, 31}}, {{2021, 2, 10}, {2021, 2, 10}}, {{2021, 1, 5}, {2021, 2, 3}},
        {{2021, 3, 28}, {2021, 4, 30}}, {{2020, 1, 1}, {2020, 12, 31}},
    };
    for (bool withIndex : {true, false}) {
        if (!withIndex) ExecInFile(dbPath, "DROP INDEX Quietreaper_EventLog_Date;");
        ASSERT_TRUE(database.Open());
        EXPECT_EQ(FindEventIdRange(database, "2021-01-01", "2021-03-31").has_value(), withIndex);
        database.Close();
        for (const auto& [start, end] : ranges) {
            for (int index : {0, 3}) {
                SCOPED_TRACE(FormatEventDate(start) + " .. " + FormatEventDate(end) + " limit index " +
                             std::to_string(index) + (withIndex ? "" : " without index"));
                VectorEventList list;
                EventLogQueryResult r = RunEventLogQuery(database, start, end, index, 3000, list);
                EXPECT_EQ(list.rows, Reference(start, end, LimitForIndex(index)));
                EXPECT_TRUE(r.notices.empty());
            }
        }
    }
}

TEST_F(EventLogQueryTest, UnusableDatabaseShowsNoData) {
    VectorEventList list;
    list.AddRow("2021-03-07 00:00:00", "stale");
    database.setPath(kNoDatabasePath);
    EventLogQueryResult r = RunEventLogQuery(database, kMarch7, kMarch7, 0, 0, list);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(r.statusText, "There is No Event Log Data to Show ...");
    EXPECT_EQ(r.notices.outputLines,
              std::vector<std::string>{"Error Opening Database None: unable to open database file "});
    EXPECT_TRUE(r.notices.messages.empty());
    EXPECT_EQ(CountEventRecords(database).total, 0);

    std::ofstream{folder.file("empty.sq3")};  // a database without tables
    database.setPath(folder.file("empty.sq3"));
    r = RunEventLogQuery(database, kMarch7, kMarch7, 3, 0, list);
    EXPECT_EQ(r.statusText, "There is No Event Log Data to Show ...");
    ASSERT_EQ(r.notices.messages.size(), 1u);
    EXPECT_EQ(r.notices.messages[0].text, "SQL Error:  no such table: Quietreaper_EventLog!!!! \nSQL Statement: " +
                                              BuildEventLogStatement(kMarch7, kMarch7, 0).sql);
    EXPECT_EQ(CountEventRecords(database).total, -1);
}

TEST_F(EventLogQueryTest, DeletingTheOldestRecordsAndAllRecords) {
    struct Case {
        int command;
        int rowsBefore;
        int totalAfter;
        std::string eventText;
        std::string oldestLeft;  // the smallest id's text afterwards
    };
    const Case cases[] = {
        {ID_DELETE_OLDEST_1000_EVENTS, 300, 1, "1000 Event Records Deleted from Velmor Quietreaper Database",
         "1000 Event Records Deleted from Velmor Quietreaper Database"},
        {ID_DELETE_OLDEST_1000_EVENTS, 1500, 501, "1000 Event Records Deleted from Velmor Quietreaper Database",
         "row 1000"},
        {ID_DELETE_OLDEST_5000_EVENTS, 5200, 201, "5000 Event Records Deleted from Velmor Quietreaper Database",
         "row 5000"},
        {ID_DELETE_ALL_EVENTS, 300, 1, "All Event Records Deleted from Velmor Quietreaper Database",
         "All Event Records Deleted from Velmor Quietreaper Database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventText + " on " + std::to_string(c.rowsBefore));
        ExecInFile(dbPath, "DELETE FROM Quietreaper_EventLog");
        InsertMany("2021-03-07", c.rowsBefore);
        MaintenanceResult m = RunMaintenance(database, events, c.command);
        EXPECT_TRUE(m.notices.empty());
        EXPECT_TRUE(m.opened && m.succeeded);
        EXPECT_EQ(m.eventText, c.eventText);
        EXPECT_EQ(m.total, c.totalAfter);
        auto events =
            QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId");
        ASSERT_EQ(static_cast<int>(events.size()), c.totalAfter);
        EXPECT_EQ(events.front(), c.oldestLeft);
        EXPECT_EQ(events.back(), c.eventText);
    }
}

TEST_F(EventLogQueryTest, CompressShrinksTheFileAndLogsIt) {
    InsertMany("2021-03-07", 20000);
    ExecInFile(dbPath, "DELETE FROM Quietreaper_EventLog");
    const auto sizeBefore = fs::file_size(dbPath);
    MaintenanceResult m = RunMaintenance(database, events, ID_COMPRESS_DATABASE);
    EXPECT_TRUE(m.succeeded);
    EXPECT_LT(fs::file_size(dbPath), sizeBefore / 4);
    EXPECT_EQ(m.notices.messages,
              (std::vector<UserMessage>{{"Database Compressed Successfully ...", MessageIcon::Information}}));
    EXPECT_EQ(m.total, 1);
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"Velmor Quietreaper Database Compressed "});
}

TEST_F(EventLogQueryTest, MaintenanceFailuresWriteNoEvent) {
    InsertMany("2021-03-07", 3);
    // Nothing chosen: only the recount.
    MaintenanceResult m = RunMaintenance(database, events, 0);
    EXPECT_FALSE(m.succeeded);
    EXPECT_EQ(m.total, 3);

    database.setPath(kNoDatabasePath);
    m = RunMaintenance(database, events, ID_DELETE_ALL_EVENTS);
    EXPECT_FALSE(m.opened);
    EXPECT_EQ(m.total, std::nullopt);
    EXPECT_EQ(m.notices.outputLines,
              std::vector<std::string>{"Error Opening Database None: unable to open database file "});
    EXPECT_EQ(m.notices.messages, (std::vector<UserMessage>{{"Error Opening Database: unable to open database file",
                                                             MessageIcon::Error}}));

    // A database without the table: the delete fails, nothing is logged.
    std::ofstream{folder.file("empty.sq3")};
    database.setPath(folder.file("empty.sq3"));
    m = RunMaintenance(database, events, ID_DELETE_OLDEST_1000_EVENTS);
    EXPECT_TRUE(m.opened);
    EXPECT_FALSE(m.succeeded);
    EXPECT_EQ(m.total, -1);

    // The write lock held elsewhere: the delete waits, gives up, keeps the rows.
    database.setPath(dbPath);
    database.setBusyTimeout(std::chrono::milliseconds(200));
    {
        LockHolder holder(dbPath, folder.file("locked"));
        ASSERT_TRUE(holder.locked());
        m = RunMaintenance(database, events, ID_DELETE_ALL_EVENTS);
        EXPECT_FALSE(m.succeeded);
        EXPECT_EQ(holder.Release(), 0);
    }
    EXPECT_EQ(CountInFile(dbPath, "Quietreaper_EventLog"), 4);  // three rows and the holder's
}

}  // namespace
}  // namespace qr::test
