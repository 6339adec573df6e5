// Where the database is: the settings, the location dialog's answers, the
// creation of a new empty database and the installation step.

#include "data/database_location.h"
#include "data/event_log.h"
#include "data/event_log_query.h"
#include "data_test_support.h"
#include "version.h"

namespace qr::test {
namespace {

class LocationTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        previousFolder = fs::current_path();
        fs::current_path(folder.path());  // a stray "None" would land here
    }
    void TearDown() override { fs::current_path(previousFolder); }
    fs::path previousFolder;
};

// DataDir with or without its trailing separator gives the same file, and
// DataPath is written before the file is looked for (here it is missing, so
// the dialog is asked and cancelled).
TEST_F(LocationTest, DataDirGivesTheFileInsideItAndIsWrittenBackAsDataPath) {
    struct Case {
        char separator;
        std::string dataDir;
        std::string expected;
    };
    for (const Case& c : {Case{'\\', "C:\\Data\\", "C:\\Data\\Quietreaper.sq3"},
                          Case{'\\', "C:\\Data", "C:\\Data\\Quietreaper.sq3"}, Case{'/', "/x/", "/x/Quietreaper.sq3"},
                          Case{'/', "/x", "/x/Quietreaper.sq3"}}) {
        SCOPED_TRACE(c.dataDir);
        DataPlatform settings;
        settings.separator = c.separator;
        settings.setSetting("DataDir", c.dataDir);
        prompts.locationAsked = 0;
        EXPECT_FALSE(LocateDatabase(settings, prompts, database));
        EXPECT_EQ(database.path(), c.expected);
        EXPECT_EQ(settings.setting("DataPath"), c.expected);
        EXPECT_EQ(settings.settings[DataPlatform::kSettingsKeyName]["DataPath"].kind, pf::ValueKind::ExpandableText);
        EXPECT_EQ(prompts.locationAsked, 1);
    }
}

TEST_F(LocationTest, DataPathNamingAnExistingFileIsUsedWithoutTheDialog) {
    platform.setSetting("DataPath", dbPath);
    platform.setSetting("DataDir", "/elsewhere");
    EXPECT_TRUE(LocateDatabase(platform, prompts, database));
    EXPECT_EQ(database.path(), dbPath);
    EXPECT_EQ(prompts.locationAsked, 0);
    EXPECT_TRUE(WriteEventTo(database.path(), "Velmor Quietreaper EventLog Start"));
}

// Cases that show the dialog; the answer decides the path and DataPath.
TEST_F(LocationTest, DialogIsShownWhenNoUsableFileIsKnown) {
    std::ofstream("None") << "a file named None";
    const std::string missing = folder.file("deleted.sq3");
    struct Case {
        std::string name;
        std::optional<std::string> dataPath, dataDir;
        std::string pathAfterCancel;
    };
    const Case cases[] = {
        {"nothing set", std::nullopt, std::nullopt, "None"},
        {"file deleted", missing, std::nullopt, missing},
        {"DataPath None, even with a file None", std::string("None"), std::nullopt, "None"},
        {"empty DataDir counts as absent", std::nullopt, std::string(""), "None"},
        {"empty DataPath counts as absent", std::string(""), std::nullopt, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool ok : {false, true}) {
            DataPlatform settings;
            if (c.dataPath) settings.setSetting("DataPath", *c.dataPath);
            if (c.dataDir) settings.setSetting("DataDir", *c.dataDir);
            prompts.locationAsked = 0;
            prompts.locationAnswer = ok ? std::optional<std::string>(dbPath) : std::nullopt;
            EXPECT_EQ(LocateDatabase(settings, prompts, database), ok);
            EXPECT_EQ(prompts.locationAsked, 1);
            EXPECT_EQ(database.path(), ok ? dbPath : c.pathAfterCancel);
            EXPECT_EQ(settings.setting("DataPath"), ok ? std::optional<std::string>(dbPath) : c.dataPath);
        }
    }
}

// After a cancelled location nothing is opened or created, and the program
// carries on: every operation fails with the open error.
TEST_F(LocationTest, CancelledLocationLeavesEverythingUnopened) {
    std::optional<std::string> cancelled;
    prompts.locationAnswer = cancelled;
    EXPECT_FALSE(LocateDatabase(platform, prompts, database));
    EXPECT_EQ(database.path(), "None");
    EXPECT_FALSE(WriteEventTo(database.path(), "Velmor Quietreaper EventLog Start"));
    const RecordCount count = CountEventRecords(database);
    EXPECT_EQ(count.total, 0);
    EXPECT_EQ(count.notices.outputLines,
              std::vector<std::string>{"Error Opening Database None: unable to open database file "});
    EXPECT_FALSE(fs::exists(folder.file("None")));
}

TEST_F(LocationTest, CreateDatabaseMakesTheDefaultFileWithItsTables) {
    ScratchFolder programData;
    fs::create_directory(programData.path() / "Velmor Quietreaper");
    platform.programData = programData.path().string();
    std::string chosen;
    DatabaseCreation made = CreateDatabase(platform, chosen);
    ASSERT_TRUE(made.status) << made.status.message;
    const std::string expected = programData.path().string() + "/Velmor Quietreaper/Quietreaper.sq3";
    EXPECT_EQ(chosen, expected);
    EXPECT_EQ(platform.setting("DataPath"), expected);
    EXPECT_EQ(platform.settings[DataPlatform::kSettingsKeyName]["DataPath"].kind, pf::ValueKind::ExpandableText);
    EXPECT_EQ(made.notices.messages,
              (std::vector<UserMessage>{{"Velmor Quietreaper Database Tables and Indexes Created Successfully...",
                                         MessageIcon::Information}}));
    EXPECT_EQ(QueryFile(expected, "SELECT name FROM sqlite_master WHERE name LIKE 'Quietreaper%' ORDER BY name"),
              (std::vector<std::string>{"Quietreaper_EventLog", "Quietreaper_EventLog_Date", "Quietreaper_SKProc",
                                        "Quietreaper_SKProc_SKId", "Quietreaper_ScanKill",
                                        "Quietreaper_ScanKill_Name"}));

    // Creating again over the existing database fails its statements and
    // keeps what is stored.
    ASSERT_TRUE(WriteEventTo(expected, "stored"));
    platform.settings[DataPlatform::kSettingsKeyName].erase("DataPath");
    made = CreateDatabase(platform, chosen);
    EXPECT_FALSE(made.status);
    ASSERT_EQ(made.notices.messages.size(), 1u);
    EXPECT_EQ(made.notices.messages[0].text,
              "Error occured while Creating Quietreaper Database Tables and Indexes !!! " QR_PRODUCT_TITLE " is "
              "unable to provide standard features ...");
    EXPECT_EQ(platform.setting("DataPath"), std::nullopt);
    EXPECT_EQ(QueryFile(expected, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"stored"});
}

// A machine where the program was never installed has the program-data
// folder but not the program's own folder inside it: creating the database
// makes that folder first.
TEST_F(LocationTest, CreateDatabaseMakesTheProgramsFolderWhenItIsMissing) {
    ScratchFolder programData;
    platform.programData = programData.path().string();
    std::string chosen;
    const DatabaseCreation made = CreateDatabase(platform, chosen);
    ASSERT_TRUE(made.status) << made.status.message;
    const std::string expected = programData.path().string() + "/Velmor Quietreaper/Quietreaper.sq3";
    EXPECT_EQ(chosen, expected);
    EXPECT_EQ(platform.setting("DataPath"), expected);
    EXPECT_EQ(made.notices.messages,
              (std::vector<UserMessage>{{"Velmor Quietreaper Database Tables and Indexes Created Successfully...",
                                         MessageIcon::Information}}));
    EXPECT_EQ(QueryFile(expected, "SELECT count(*) FROM Quietreaper_EventLog"), std::vector<std::string>{"0"});
}

TEST_F(LocationTest, CreateDatabaseWithoutProgramDataFolder) {
    platform.programData.clear();
    std::string chosen = "unchanged";
    const DatabaseCreation made = CreateDatabase(platform, chosen);
    EXPECT_FALSE(made.status);
    EXPECT_EQ(chosen, "unchanged");
    EXPECT_EQ(made.notices.messages,
              (std::vector<UserMessage>{{"Unable to Get Environement Variable *PROGRAMDATA% !!! Please Call Velmor ...",
                                         MessageIcon::Exclamation}}));
}

// A folder that cannot hold the file (a regular file stands in its place,
// which fails for root too): the long message with the file name and the
// path with doubled backslashes; the chosen path is set all the same.
TEST_F(LocationTest, CreateDatabaseWhereTheFileCannotBeOpened) {
    std::ofstream(folder.file("blocker")) << "a file, not a folder";
    platform.separator = '\\';
    platform.programData = folder.file("blocker") + "/C:\\ProgramData";
    std::string chosen;
    const DatabaseCreation made = CreateDatabase(platform, chosen);
    EXPECT_FALSE(made.status);
    const std::string path = platform.programData + "\\Velmor Quietreaper\\Quietreaper.sq3";
    EXPECT_EQ(chosen, path);
    std::string doubled;
    for (char c : path) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    ASSERT_EQ(made.notices.messages.size(), 1u);
    EXPECT_EQ(made.notices.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(made.notices.messages[0].text,
              "Error occured while Creating Velmor Quietreaper Database... \n"
              QR_PRODUCT_TITLE " is unable to provide standard features ...\n"
              "Database File: Quietreaper.sq3 \n"
              "Complete Path: " + doubled + " \n"
              "Error: unable to open database file\n\n"
              "Please Check if SQL Path is Valid");
    EXPECT_EQ(platform.setting("DataPath"), std::nullopt);
}

TEST_F(LocationTest, InstallCreatesTheDatabaseOnlyWhenNoFileIsThere) {
    ScratchFolder data;
    const std::string path = data.file("Quietreaper.sq3");
    ASSERT_TRUE(InstallDatabase(platform, data.path().string() + "/"));
    EXPECT_EQ(CountInFile(path, "Quietreaper_EventLog"), 0);
    EXPECT_EQ(CountInFile(path, "Quietreaper_ScanKill"), 0);
    EXPECT_EQ(CountInFile(path, "Quietreaper_SKProc"), 0);

    // A second installation keeps the stored rows.
    ASSERT_TRUE(WriteEventTo(path, "stored"));
    const std::string before = ReadWholeFile(path);
    EXPECT_TRUE(InstallDatabase(platform, data.path().string()));
    EXPECT_EQ(ReadWholeFile(path), before);

    std::ofstream(data.file("blocker")) << "a file, not a folder";
    const DbStatus failed = InstallDatabase(platform, data.file("blocker"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message, "unable to open database file");
}

}  // namespace
}  // namespace qr::test
