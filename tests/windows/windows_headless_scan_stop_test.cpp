// A scan without a window, ended from outside as Windows ends a program
// that shows none: taskkill without /F (a close message to the process's
// top-level windows) and the end of the session. Each ends the run through
// its end row and exit status 0.
#include <sqlite3.h>

#include "data/data_set_store.h"
#include "data/database.h"
#include "data/database_location.h"
#include "settings/settings_store.h"
#include "settings_root.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

class HeadlessScanStop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(system->roles().settingsKey.createSettingsKey(kSettingsKey));
        ASSERT_TRUE(InstallDatabase(DataRolesOf(system->roles()), data.path().string()));
        ASSERT_TRUE(SettingsStore(system->roles().settingsKey).WriteString("DataPath", DatabasePath(), platform::ValueKind::ExpandableText));
    }
    std::string DatabasePath() const { return data.file("Quietreaper.sq3"); }

    void Store(const std::string& name) {
        struct NoRows : EventWriter {
            bool EventLogWriter(const std::string&) override { return true; }
        } rows;
        Database database(DatabasePath());
        ASSERT_TRUE(SaveDataSet(database, rows, {name, 3600, 0, {"qr-never-running-" + name + ".exe"}}, false).status);
    }

    std::vector<std::string> ScanRows() {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT Quietreaper_Event FROM Quietreaper_EventLog WHERE Quietreaper_Event LIKE ? "
                               "ORDER BY rowid",
                               -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, "%Scan and Kill%", -1, SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    ScratchFolder data;
    ScopedSettingsRoot settingsRoot{data.path()};
    std::unique_ptr<platform::SystemPlatform> system = platform::CreateSystemPlatform();
};

// The process's top-level windows of the class the run makes (not the
// system's own hidden windows of its threads).
std::vector<HWND> HiddenWindowsOf(DWORD processId) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
    } search{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (owner == s->processId && std::wstring(name) == L"VelmorQuietreaperStopRequests")
                s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string SystemProgram(const std::string& name) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length) + "\\" + name;
}

TEST_F(HeadlessScanStop, EndsThroughItsEndRowWhenClosedOrWhenTheSessionEnds) {
    struct Case {
        const char* name;
        void (*stop)(DWORD processId);
    };
    const Case cases[] = {
        {"taskkill", [](DWORD processId) {
             ChildProcess taskkill(SystemProgram("taskkill.exe"), {"/PID", std::to_string(processId)});
             const auto status = taskkill.WaitForExit();
             EXPECT_TRUE(ExitedWith(status, 0)) << Describe(status) << taskkill.out << taskkill.err;
         }},
        {"session end", [](DWORD processId) {
             const std::vector<HWND> windows = HiddenWindowsOf(processId);
             ASSERT_FALSE(windows.empty());
             for (HWND window : windows) {
                 DWORD_PTR agreed = 0;
                 ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &agreed));
                 EXPECT_EQ(agreed, TRUE);
                 // The window holds on while the run ends: posted, not sent.
                 PostMessageW(window, WM_ENDSESSION, TRUE, 0);
             }
         }},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Stop ") + c.name;
        Store(name);
        ChildProcess scan(ProgramPath(), {"--scan", name});
        ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start", std::chrono::seconds(30)))
            << scan.out << scan.err;
        c.stop(scan.pid());
        const auto status = scan.WaitForExit(std::chrono::seconds(30));
        ASSERT_TRUE(ExitedWith(status, 0)) << Describe(status) << scan.out << scan.err;
        EXPECT_NE(scan.out.find("Velmor Quietreaper Scan and Kill End"), std::string::npos) << scan.out;
        expected.push_back("Velmor Quietreaper Scan and Kill Start");
        expected.push_back("Velmor Quietreaper Scan and Kill End");
    }
    EXPECT_EQ(ScanRows(), expected);
}

}  // namespace
}  // namespace qr::test
