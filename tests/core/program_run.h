#pragma once
// The whole program run from its command line in a home of its own:
// settings key, data folder, database and elevation policy in a temporary
// folder, no display.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine_child_process.h"

namespace qr::test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline bool Exited0(const std::optional<ExitStatus>& status) { return ExitedWith(status, 0); }

class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = home.path().string();
        fs::create_directories(home.path() / "polkit");
        env = EnvironmentWith({{"HOME", root},
                               {"XDG_CONFIG_HOME", root + "/config"},
                               {"XDG_DATA_HOME", root + "/data"},
                               {"PROGRAMDATA", root + "/programdata"},
                               {"QR_POLKIT_ACTIONS_DIR", root + "/polkit"},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""},
                               // No session bus: nothing reaches the desktop of whoever runs the tests.
                               {"DBUS_SESSION_BUS_ADDRESS", ""},
                               {"XDG_RUNTIME_DIR", ""}});
        auto install = Run({"--install"});
        ASSERT_TRUE(Exited0(install->WaitForExit())) << install->err;
    }

    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& args) {
        return RunToEnd(QR_PROGRAM_PATH, args, env);
    }

    // A helper copied into the home's bin folder under a name of the test's choosing.
    std::string CopyAs(const std::string& helper, const std::string& name) {
        const fs::path copy = home.path() / "bin" / name;
        if (!fs::exists(copy)) {
            fs::create_directories(copy.parent_path());
            fs::copy_file(HelperPath(helper), copy);
        }
        return copy.string();
    }

    // The event log's texts in the order they were stored.
    std::vector<std::string> EventRows() {
        const std::string path = (home.path() / "programdata" / "Velmor Quietreaper" / "Quietreaper.sq3").string();
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId",
                                   -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW)
                    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    ScratchFolder home;
    std::vector<std::string> env;
};

}  // namespace qr::test
