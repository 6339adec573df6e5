// The active data set read at start and the one picked in the loader, over
// real database files.
#include <gtest/gtest.h>

#include "data/data_set_store.h"
#include "data_test_support.h"
#include "engine/scan_kill_texts.h"
#include "scankill/active_data_set.h"

namespace qr::test {
namespace {

class ActiveDataSet : public DataTest {
protected:
    void Store(const ScanKillDataSet& set) {
        RecordingEvents rows;
        ASSERT_TRUE(SaveDataSet(database, rows, set, false).status);
    }
    // A frequency written by another hand, outside what the editor offers.
    void SetStoredFrequency(const std::string& name, long long seconds) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Quietreaper_ScanKill SET Quietreaper_SKFreq = ?1 WHERE Quietreaper_SKName = ?2",
                           -1, &statement, nullptr);
        sqlite3_bind_int64(statement, 1, seconds);
        sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
};

TEST_F(ActiveDataSet, TheNamedSetBecomesActiveAndAnAutomaticOneWaitsForTheFirstTick) {
    Store({"Night", 300, 1, {"b-proc", "a-proc"}});
    ScanKillEngine scan(std::string("Night"));
    scan.AddToScanList("left over");
    const ActiveDataSetLoad load = LoadActiveDataSet(scan, database);
    EXPECT_EQ(load.rowsRead, 2);
    EXPECT_FALSE(load.note);
    EXPECT_EQ(scan.dataSetName, "Night");
    EXPECT_EQ(scan.frequency, 300);
    EXPECT_EQ(scan.startupType, 1) << "a scan session starts it at its first tick";
    EXPECT_EQ(scan.scanKillList.names(), (std::vector<std::string>{"a-proc", "b-proc"}));
}

TEST_F(ActiveDataSet, WithoutTheDataSetOrTheDatabaseTheDefaultsStand) {
    Store({"Other", 300, 1, {"x"}});
    ScanKillEngine notStored(std::string("Night"));
    EXPECT_EQ(LoadActiveDataSet(notStored, database).rowsRead, 0);

    Database missing(folder.file("absent.sq3"));
    ScanKillEngine noDatabase(std::string("Other"));
    const ActiveDataSetLoad load = LoadActiveDataSet(noDatabase, missing);
    EXPECT_EQ(load.rowsRead, 0);
    EXPECT_FALSE(load.notices.empty()) << "the open failure is told";
    EXPECT_FALSE(fs::exists(folder.file("absent.sq3"))) << "no database is made on the way";

    for (const ScanKillEngine* scan : {&notStored, &noDatabase}) {
        EXPECT_EQ(scan->frequency, 60);
        EXPECT_EQ(scan->startupType, 0);
        EXPECT_EQ(scan->scanKillList.count(), 0);
        EXPECT_EQ(scan->dataSetName, kUndefinedDataSetName);
    }
}

TEST_F(ActiveDataSet, AStoredFrequencyOutsideTheTableIsClampedAndSaidSo) {
    const struct {
        long long stored;
        int used;
    } cases[] = {{0, 1}, {-20, 1}, {86401, 86400}, {2147483647, 86400}, {4294967297LL, 86400}, {-4294967295LL, 1},
                 {90, 90}};
    for (const auto& c : cases) {
        Store({"Odd", 60, 0, {"x"}});
        SetStoredFrequency("Odd", c.stored);
        ScanKillEngine scan(std::string("Odd"));
        const ActiveDataSetLoad load = LoadActiveDataSet(scan, database);
        EXPECT_EQ(scan.frequency, c.used) << c.stored;
        EXPECT_EQ(load.note.has_value(), c.stored != c.used) << c.stored;
        if (load.note) {
            EXPECT_NE(load.note->text.find(std::to_string(c.used) + " sec. used"), std::string::npos) << load.note->text;
            EXPECT_FALSE(load.note->logged);
        }
        RecordingEvents rows;
        DeleteDataSet(database, rows, "Odd");
    }
}

TEST_F(ActiveDataSet, APickedDataSetIsStartedManuallyAndReplacesTheList) {
    ScanKillEngine scan(std::string("Night"));
    scan.AddToScanList("old");
    const auto reports = TakePickedDataSet(scan, {"Day", 120, 1, {"p", "q"}});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (ScanReport{"Scan and Kill Data Loaded from Data Set Day", true}));
    EXPECT_EQ(scan.dataSetName, "Day");
    EXPECT_EQ(scan.frequency, 120);
    EXPECT_EQ(scan.startupType, 0);
    EXPECT_EQ(scan.scanKillList.names(), (std::vector<std::string>{"p", "q"}));
}

// Past the list's limit a name is not scanned for, and the output pane says
// which ones, as the load of a stored data set does.
TEST_F(ActiveDataSet, APickedDataSetTellsTheNamesPastTheLimit) {
    ScanKillEngine scan(std::string("Night"));
    ScanKillDataSet big{"Big", 60, 0, {}};
    for (int i = 0; i < 1030; ++i) big.processNames.push_back("p" + std::to_string(10000 + i));
    const auto reports = TakePickedDataSet(scan, big);
    EXPECT_EQ(scan.scanKillList.count(), 1024);
    std::vector<ScanReport> expected{{"Scan and Kill Data Loaded from Data Set Big", true}};
    for (int i = 1024; i < 1030; ++i)
        expected.push_back({NameBeyondLimitText("Big", "p" + std::to_string(10000 + i)), false});
    EXPECT_EQ(reports, expected);
}

}  // namespace
}  // namespace qr::test
