#pragma once
// A window test over a real database file: a temporary folder of the test's
// own holding a database made as the installation step makes it, the event
// log queue writing into it, and the test's own read of the file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/database_location.h"
#include "data/event_log_queue.h"
#include "platform/platform.h"

namespace qr::test {

class DatabaseTest : public ::testing::Test {
protected:
    // The folder is named folderPrefix and a random number.
    explicit DatabaseTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / (folderPrefix_ + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        const auto system = platform::CreateSystemPlatform();
        const platform::PlatformRoles roles = system->roles();
        const DbStatus made = InstallDatabase(DataRolesOf(roles), folder_.string());
        ASSERT_TRUE(made) << made.message;
        databaseFile_ = (folder_ / kDatabaseFileName).string();
        database_.setPath(databaseFile_);
        events_.UseDatabase(databaseFile_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The first column of every row the statement gives, read from the
    // database file through a connection of the test's own.
    std::vector<std::string> Query(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(databaseFile_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);  // the event log queue may be writing
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(statement, 0);
                    rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }
    // The event log's texts in order, once the queue has written what it was
    // given (30 s at most).
    std::vector<std::string> LoggedEvents() {
        EXPECT_TRUE(events_.WaitUntilWritten(std::chrono::seconds(30)));
        return Query("SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId");
    }

    std::filesystem::path folder_;
    std::string databaseFile_;  // the database made in the folder
    Database database_;
    EventLogQueue events_;

private:
    std::string folderPrefix_;
};

}  // namespace qr::test
