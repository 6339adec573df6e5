// The data set loader's logic over the stored data sets of a real database,
// including databases written by other hands: a missing table, a data set
// without process rows.

#include "data/data_set_store.h"
#include "data_test_support.h"
#include "scankill/data_set_loader.h"
#include "scankill/stored_data_set_catalog.h"

namespace qr::test {
namespace {

class LoaderLogicTest : public DataTest {
protected:
    void Store(const std::string& name, int frequency, std::vector<std::string> names) {
        ScanKillDataSet set;
        set.name = name;
        set.frequency = frequency;
        set.processNames = std::move(names);
        ASSERT_TRUE(SaveDataSet(database, events, set, false).status);
    }
    RecordingOutput output;
    StoredDataSetCatalog catalog{database, events, output};
    DataSetLoader loader{catalog};
};

TEST_F(LoaderLogicTest, RowsCarryTheNameFrequencyCountAndTheNamesInNameOrder) {
    Store("Games", 30, {"c.exe", "a.exe", "b.exe"});
    Store("Solo", 86400, {"one.exe"});
    loader.Refill();
    EXPECT_EQ(loader.DatabasePath(), dbPath);
    EXPECT_EQ(loader.StoredCount(), 2);
    ASSERT_EQ(loader.Rows().size(), 2u);
    using Cells = std::array<std::string, kLoaderColumnCount>;
    EXPECT_EQ(LoaderRowCells(loader.Rows()[0]), (Cells{"Games", "30", "3", "a.exe\nb.exe\nc.exe"}));
    EXPECT_EQ(LoaderRowCells(loader.Rows()[1]), (Cells{"Solo", "86400", "1", "one.exe"}));

    EXPECT_EQ(loader.Pick(-1), -1);
    EXPECT_EQ(loader.Picked().name, "");
    EXPECT_EQ(loader.Pick(7), 1);  // beyond the rows: the last one
    EXPECT_EQ(loader.Picked().name, "Solo");
    EXPECT_EQ(loader.Pick(-1), -1);  // no selection keeps the pick
    EXPECT_EQ(loader.Picked().name, "Solo");
}

TEST_F(LoaderLogicTest, ADatabaseWithoutTheDataSetTableShowsNoneRatherThanANegativeCount) {
    ExecInFile(dbPath, "DROP TABLE Quietreaper_SKProc; DROP TABLE Quietreaper_ScanKill;");
    loader.Refill();
    EXPECT_EQ(loader.StoredCount(), 0);
    EXPECT_TRUE(loader.Rows().empty());
    EXPECT_EQ(loader.Pick(0), -1);
    EXPECT_EQ(loader.Picked().frequency, 60);
}

// A data set row without process rows is invisible to the listing; it must
// not leave an empty row that picks a blank name.
TEST_F(LoaderLogicTest, ADataSetWithoutProcessNamesIsNoRow) {
    Store("Games", 30, {"a.exe"});
    ExecInFile(dbPath, "INSERT INTO Quietreaper_ScanKill( Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType) "
                       "VALUES('Hollow', 60, 0);");
    loader.Refill();
    EXPECT_EQ(loader.StoredCount(), 2);  // what the table holds
    ASSERT_EQ(loader.Rows().size(), 1u);
    EXPECT_EQ(loader.Pick(1), 0);
    EXPECT_EQ(loader.Picked().name, "Games");
}

TEST_F(LoaderLogicTest, DeletingARowRemovesItsDataSetAndRecordsIt) {
    Store("Games", 30, {"a.exe"});
    Store("Keep", 30, {"k.exe"});
    loader.Refill();
    EXPECT_FALSE(loader.DeleteRow(2));
    EXPECT_FALSE(loader.DeleteRow(-1));
    ASSERT_TRUE(loader.DeleteRow(0));
    ASSERT_TRUE(events.Flush(std::chrono::seconds(30)).unstored.empty());
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_SKName FROM Quietreaper_ScanKill"),
              std::vector<std::string>{"Keep"});
    EXPECT_EQ(QueryFile(dbPath, "SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId DESC "
                                "LIMIT 1"),
              std::vector<std::string>{"Scan and Kill Settings 'Games' Deleted from Velmor Quietreaper Database"});
}

}  // namespace
}  // namespace qr::test
