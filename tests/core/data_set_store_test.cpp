// The scan-and-kill data set store against a real database: the
// invariants of saving, the listing and loading orders, exact names, values
// that look like SQL, and a database that cannot be used.

#include <algorithm>

#include "data/data_set_store.h"
#include "data_test_support.h"

namespace qr::test {
namespace {

class DataSetStoreTest : public DataTest {
protected:
    ScanKillDataSet Make(const std::string& name, int type, std::vector<std::string> names, int frequency = 30) {
        ScanKillDataSet set;
        set.name = name;
        set.frequency = frequency;
        set.startupType = type;
        set.processNames = std::move(names);
        return set;
    }
    // name|frequency|type per stored data set, in name order.
    std::vector<std::string> Stored() {
        return QueryFile(dbPath, "SELECT Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType FROM "
                                 "Quietreaper_ScanKill ORDER BY Quietreaper_SKName");
    }
    std::string IdOf(const std::string& name) {
        auto rows = QueryFile(dbPath, "SELECT Quietreaper_SKId FROM Quietreaper_ScanKill WHERE Quietreaper_SKName = ?1",
                              {name});
        return rows.size() == 1 ? rows[0] : "missing";
    }
    // The event rows once the queue has written what was posted.
    std::vector<std::string> Events() {
        EXPECT_TRUE(events.WaitUntilWritten(std::chrono::seconds(30)));
        return QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId");
    }
    // A save or delete as the dialogs make it; what it tells the user is kept.
    bool Save(const ScanKillDataSet& set, bool alreadyStored) {
        DataSetChange change = SaveDataSet(database, events, set, alreadyStored);
        told.Append(change.notices);
        return change.status.ok();
    }
    bool Delete(const std::string& name) {
        DataSetChange change = DeleteDataSet(database, events, name);
        told.Append(change.notices);
        return change.status.ok();
    }
    UserNotices told;
};

TEST_F(DataSetStoreTest, OnlyOneDataSetStartsAutomatically) {
    ASSERT_TRUE(Save(Make("B", 1, {"b.exe"}), false));
    ASSERT_TRUE(Save(Make("C", 0, {"c.exe"}), false));
    ASSERT_TRUE(Save(Make("A", 1, {"a.exe"}), false));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A|30|1", "B|30|0", "C|30|0"}));
    ASSERT_TRUE(Save(Make("D", 0, {"d.exe"}), false));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A|30|1", "B|30|0", "C|30|0", "D|30|0"}));
    // Any non-zero type is stored as 1.
    ASSERT_TRUE(Save(Make("E", 7, {"e.exe"}), false));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A|30|0", "B|30|0", "C|30|0", "D|30|0", "E|30|1"}));
}

// Saving under a stored name replaces it entirely: a new, larger id (also
// when it held the largest one) and no process row of the old version.
TEST_F(DataSetStoreTest, SavingAStoredNameReplacesIt) {
    ASSERT_TRUE(Save(Make("Other", 0, {"x.exe"}), false));
    ASSERT_TRUE(Save(Make("Games", 0, {"old1.exe", "old2.exe"}, 10), false));
    const std::string oldId = IdOf("Games");
    ASSERT_TRUE(Save(Make("Games", 1, {"new.exe"}, 300), true));
    const std::string newId = IdOf("Games");
    EXPECT_GT(std::stoi(newId), std::stoi(oldId));
    EXPECT_EQ(QueryFile(dbPath, "SELECT count(*) FROM Quietreaper_SKProc WHERE Quietreaper_SKId = " + oldId),
              std::vector<std::string>{"0"});
    DataSetLoad load = LoadDataSet(database, "Games");
    EXPECT_EQ(load.dataSet.frequency, 300);
    EXPECT_EQ(load.dataSet.startupType, 1);
    EXPECT_EQ(load.dataSet.processNames, std::vector<std::string>{"new.exe"});
    EXPECT_EQ(CountInFile(dbPath, "Quietreaper_SKProc"), 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Scan and Kill Data Set Saved to Database under the Name Other",
                                                  "Scan and Kill Data Set Saved to Database under the Name Games",
                                                  "Scan and Kill Data Set Saved to Database under the Name Games"}));
    EXPECT_EQ(told.outputLines.back(), "Scan and Kill Data Set Saved to Database under the Name Games");
}

// Names are compared exactly; process names are listed and loaded in name
// order whatever order they were saved in.
TEST_F(DataSetStoreTest, ExactNamesAndNameOrder) {
    ASSERT_TRUE(Save(Make("Set", 0, {"b.exe", "a.exe", "C.exe"}, 15), false));
    ASSERT_TRUE(Save(Make("set", 1, {"z.exe"}, 45), false));
    DataSetLoad upper = LoadDataSet(database, "Set");
    EXPECT_EQ(upper.rowsRead, 3);
    EXPECT_EQ(upper.dataSet.name, "Set");
    EXPECT_EQ(upper.dataSet.frequency, 15);
    EXPECT_EQ(upper.dataSet.startupType, 0);
    EXPECT_EQ(upper.dataSet.processNames, (std::vector<std::string>{"C.exe", "a.exe", "b.exe"}));
    EXPECT_EQ(LoadDataSet(database, "set").dataSet.processNames, std::vector<std::string>{"z.exe"});
    EXPECT_EQ(LoadDataSet(database, "SET").rowsRead, 0);

    DataSetListing listing = ListDataSets(database);
    EXPECT_EQ(listing.count, 2);
    ASSERT_EQ(listing.dataSets.size(), 2u);
    EXPECT_EQ(listing.dataSets[0].name, "Set");
    EXPECT_EQ(listing.dataSets[0].frequency, 15);
    EXPECT_EQ(listing.dataSets[0].processNames, (std::vector<std::string>{"C.exe", "a.exe", "b.exe"}));
    EXPECT_EQ(listing.dataSets[1].name, "set");
    EXPECT_EQ(listing.dataSets[1].processNames, std::vector<std::string>{"z.exe"});
    EXPECT_TRUE(listing.notices.empty());
}

TEST_F(DataSetStoreTest, NamesListWithTheirIdsInNameOrder) {
    VectorListBox list;
    EXPECT_EQ(ListDataSetNames(database, list).count, 0);
    EXPECT_EQ(list.lines, std::vector<std::string>{"There is No Data to Show ..."});
    ASSERT_TRUE(Save(Make("Work", 0, {"w.exe"}), false));
    ASSERT_TRUE(Save(Make("Home", 0, {"h.exe"}), false));
    EXPECT_EQ(ListDataSetNames(database, list).count, 2);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"Home", "Work"}));
    EXPECT_EQ(list.data, (std::vector<long>{std::stol(IdOf("Home")), std::stol(IdOf("Work"))}));
}

// The grouping of the listing starts a new data set at the first row
// whatever its name, so a data set named "None" keeps its names.
TEST_F(DataSetStoreTest, ListingGroupsRowsIntoDataSets) {
    ASSERT_TRUE(Save(Make("None", 0, {"n2.exe", "n1.exe"}), false));
    ASSERT_TRUE(Save(Make("Zeta", 0, {"z.exe"}, 120), false));
    DataSetListing listing = ListDataSets(database);
    ASSERT_EQ(listing.dataSets.size(), 2u);
    EXPECT_EQ(listing.dataSets[0].name, "None");
    EXPECT_EQ(listing.dataSets[0].processNames, (std::vector<std::string>{"n1.exe", "n2.exe"}));
    EXPECT_EQ(listing.dataSets[1].frequency, 120);
}

TEST_F(DataSetStoreTest, AtMost1024NamesAreLoaded) {
    std::vector<std::string> names;
    for (int i = 0; i < 1100; ++i) names.push_back("p" + std::to_string(10000 + i) + ".exe");
    ASSERT_TRUE(Save(Make("Big", 0, names), false));
    DataSetLoad load = LoadDataSet(database, "Big");
    EXPECT_EQ(load.rowsRead, 1100);
    ASSERT_EQ(load.dataSet.processNames.size(), 1024u);
    EXPECT_EQ(load.dataSet.processNames.front(), "p10000.exe");
    EXPECT_EQ(load.dataSet.processNames.back(), "p11023.exe");
    // Each one left out is named, in order.
    std::vector<std::string> told;
    for (int i = 1024; i < 1100; ++i) told.push_back(NameBeyondLimitText("Big", "p" + std::to_string(10000 + i) + ".exe"));
    EXPECT_EQ(load.notices.outputLines, told);
    EXPECT_NE(told.front().find("p11024.exe"), std::string::npos) << told.front();
}

TEST_F(DataSetStoreTest, UnknownNameLoadsTheDefaults) {
    DataSetLoad load = LoadDataSet(database, "Nowhere");
    EXPECT_TRUE(load.prepared);
    EXPECT_EQ(load.rowsRead, 0);
    EXPECT_EQ(load.dataSet.frequency, 60);
    EXPECT_EQ(load.dataSet.startupType, 0);
    EXPECT_TRUE(load.dataSet.processNames.empty());
}

TEST_F(DataSetStoreTest, DeleteRemovesOneDataSetWithItsProcessRows) {
    ASSERT_TRUE(Save(Make("Keep", 0, {"k.exe"}), false));
    ASSERT_TRUE(Save(Make("Drop", 0, {"d1.exe", "d2.exe"}), false));
    ASSERT_TRUE(Delete("Drop"));
    EXPECT_EQ(Stored(), std::vector<std::string>{"Keep|30|0"});
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_SKProcName FROM Quietreaper_SKProc"),
              std::vector<std::string>{"k.exe"});
    EXPECT_EQ(Events().back(), "Scan and Kill Settings 'Drop' Deleted from Velmor Quietreaper Database");
    EXPECT_EQ(told.outputLines.size(), 2u);  // the two saves; a delete writes only the event row
}

// Names and process names that look like SQL are stored, read back and
// deleted exactly; nothing else is touched.
TEST_F(DataSetStoreTest, ValuesThatLookLikeSqlAreStoredExactly) {
    const std::vector<std::string> names = {"O'Brien", "x'); DROP TABLE Quietreaper_ScanKill; --",
                                            "a'; DELETE FROM Quietreaper_SKProc; SELECT '", "100% %s"};
    ASSERT_TRUE(Save(Make("Plain", 0, {"p.exe"}), false));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Save(Make(name, 1, {name + ".exe", "it's.exe"}), false));
        DataSetLoad load = LoadDataSet(database, name);
        EXPECT_EQ(load.dataSet.name, name);
        std::vector<std::string> expected = {name + ".exe", "it's.exe"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(load.dataSet.processNames, expected);
        ASSERT_TRUE(Save(Make(name, 0, {"again.exe"}), true));
        EXPECT_EQ(LoadDataSet(database, name).dataSet.processNames, std::vector<std::string>{"again.exe"});
        ASSERT_TRUE(Delete(name));
        EXPECT_EQ(LoadDataSet(database, name).rowsRead, 0);
    }
    EXPECT_EQ(Stored(), std::vector<std::string>{"Plain|30|0"});
    EXPECT_EQ(LoadDataSet(database, "Plain").dataSet.processNames, std::vector<std::string>{"p.exe"});
}

// No usable database: listing yields nothing, loading the defaults, saving
// and deleting change nothing and confirm nothing.
TEST_F(DataSetStoreTest, UnusableDatabaseChangesAndConfirmsNothing) {
    const std::string empty = folder.file("empty.sq3");
    std::ofstream{empty};  // an empty file is a database without tables
    for (const std::string& path : {std::string("None"), folder.file("missing.sq3"), empty}) {
        SCOPED_TRACE(path);
        database.setPath(path);
        told = UserNotices();
        VectorListBox list;
        list.AddLine("untouched");
        const bool opens = path == empty;
        EXPECT_EQ(ListDataSetNames(database, list).count, 0);
        EXPECT_EQ(list.lines, std::vector<std::string>{opens ? "There is No Data to Show ..." : "untouched"});
        DataSetListing listing = ListDataSets(database);
        EXPECT_EQ(listing.count, opens ? -1 : 0);
        EXPECT_TRUE(listing.dataSets.empty());
        DataSetLoad load = LoadDataSet(database, "A");
        EXPECT_FALSE(load.prepared);
        EXPECT_EQ(load.dataSet.frequency, 60);
        EXPECT_FALSE(Save(Make("A", 1, {"a.exe"}), false));
        EXPECT_FALSE(Delete("A"));
        for (const std::string& line : told.outputLines) EXPECT_EQ(line.find("Saved"), std::string::npos);
        // Where the file cannot be opened, each operation says so once.
        const std::string openError = "Error Opening Database " + path + ": unable to open database file ";
        EXPECT_EQ(told.outputLines, opens ? std::vector<std::string>{} : std::vector<std::string>(2, openError));
        EXPECT_EQ(load.notices.outputLines, opens ? std::vector<std::string>{} : std::vector<std::string>{openError});
    }
    EXPECT_EQ(Events(), std::vector<std::string>{});
}

// A statement failing half way through a save (the process rows' table is
// gone) rolls the whole save back: the stored data sets stay as they were,
// and nothing is confirmed.
TEST_F(DataSetStoreTest, SaveFailingHalfWayStoresNothing) {
    ASSERT_TRUE(Save(Make("Kept", 1, {"k.exe"}), false));
    ExecInFile(dbPath, "DROP TABLE Quietreaper_SKProc;");
    told = UserNotices();
    EXPECT_FALSE(Save(Make("Kept", 0, {"new.exe"}), true));
    EXPECT_FALSE(Save(Make("Other", 1, {"o.exe"}), false));
    EXPECT_EQ(Stored(), std::vector<std::string>{"Kept|30|1"});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Events(), std::vector<std::string>{"Scan and Kill Data Set Saved to Database under the Name Kept"});
}

}  // namespace
}  // namespace qr::test
