#pragma once
// Shared pieces of the persistence tests: a temporary folder per test, a
// fresh database in it, recording prompts and lists, and direct reads of the
// file through a connection of the test's own.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/database.h"
#include "data/database_location.h"
#include "data/event_log.h"
#include "data/event_log_queue.h"
#include "data/list_sinks.h"
#include "data/user_prompts.h"
#include "engine_child_process.h"
#include "fake_platform.h"

namespace qr::test {

namespace fs = std::filesystem;

using Message = UserMessage;

class RecordingPrompts : public UserPrompts {
public:
    void ShowMessage(const std::string& text, MessageIcon icon) override { messages.push_back({text, icon}); }
    std::optional<std::string> AskDatabaseLocation() override {
        ++locationAsked;
        return locationAnswer;
    }
    std::vector<Message> messages;
    std::optional<std::string> locationAnswer;
    int locationAsked = 0;
};

class VectorListBox : public ListBoxSink {
public:
    void Clear() override {
        lines.clear();
        data.clear();
    }
    int AddLine(const std::string& text) override {
        lines.push_back(text);
        data.push_back(-1);
        return static_cast<int>(lines.size()) - 1;
    }
    void SetItemData(int line, long value) override { data.at(line) = value; }
    std::vector<std::string> lines;
    std::vector<long> data;
};

struct EventRow {
    std::string dateTime;
    std::string event;
    bool operator==(const EventRow&) const = default;
};

class VectorEventList : public EventListSink {
public:
    void Clear() override { rows.clear(); }
    void AddRow(const std::string& dateTime, const std::string& event) override { rows.push_back({dateTime, event}); }
    std::vector<EventRow> rows;
};

// The engine's fake platform with real files and a Linux separator, for the
// location code that opens what it finds.
class DataPlatform : public FakePlatform {
public:
    DataPlatform() { EXPECT_TRUE(createSettingsKey(kSettingsKeyName).ok()); }
    char pathSeparator() const override { return separator; }
    bool fileExists(const std::string& path) override { return fs::exists(path); }
    pf::Status createFolder(const std::string& path) override {
        std::error_code error;
        fs::create_directories(path, error);
        return fs::is_directory(path) ? pf::Status::Success() : pf::Status::Failure(error ? error.value() : ENOTDIR);
    }
    std::optional<std::string> setting(const std::string& name) {
        auto value = readSetting(kSettingsKeyName, name, 1000);
        if (!value) return std::nullopt;
        return std::string(value->bytes.c_str());
    }
    void setSetting(const std::string& name, const std::string& text) {
        settings[kSettingsKeyName][name] = {pf::ValueKind::Text, text + '\0'};
    }
    // The location code's roles, both played by this object.
    operator DataRoles() { return {*this, *this, *this}; }
    static constexpr const char* kSettingsKeyName = "Software\\Velmor\\Velmor Quietreaper\\Parameters";
    char separator = '/';
};

// Runs a statement on a connection of the test's own and returns the rows,
// each row's columns joined by '|' (NULL shown as "NULL").
inline std::vector<std::string> QueryFile(const std::string& path, const std::string& sql,
                                          const SqlValues& values = {}) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        int index = 1;
        for (const SqlValue& value : values) {
            if (const auto* number = std::get_if<std::int64_t>(&value))
                sqlite3_bind_int64(statement, index++, *number);
            else
                sqlite3_bind_text(statement, index++, std::get<std::string>(value).c_str(), -1, SQLITE_TRANSIENT);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (c) row += '|';
                const unsigned char* text = sqlite3_column_text(statement, c);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

inline int CountInFile(const std::string& path, const std::string& table) {
    auto rows = QueryFile(path, "SELECT count(*) FROM " + table);
    return rows.empty() ? -1 : std::stoi(rows[0]);
}

// Runs a batch on a connection of the test's own (fixtures).
inline void ExecInFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);  // the event log queue may be writing
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits, with a bound, until a file appears.
inline bool WaitForFile(const std::string& path, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
}

// The texts of events that Flush handed back.
inline std::vector<std::string> Texts(const std::vector<LoggedEvent>& events) {
    std::vector<std::string> texts;
    for (const LoggedEvent& event : events) texts.push_back(event.text);
    return texts;
}

// One event through a queue of its own to the file at path; true when stored.
inline bool WriteEventTo(const std::string& path, const std::string& text) {
    EventLogQueue queue;
    queue.UseDatabase(path);
    queue.Post(text);
    return queue.Flush(std::chrono::seconds(30)).unstored.empty();
}

// Every persistence test: its own folder and database, and a queue writing
// to it.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbPath = folder.file("Quietreaper.sq3");
        const DbStatus made = InstallDatabase(platform, folder.path().string());
        ASSERT_TRUE(made) << made.message;
        database.setPath(dbPath);
        events.UseDatabase(dbPath);
    }
    // Posts the events and waits until the queue is done with them; the
    // texts of those it could not store.
    std::vector<std::string> WriteEvents(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) events.Post(text);
        return Texts(events.Flush(std::chrono::seconds(30)).unstored);
    }
    bool WriteEvent(const std::string& text) { return WriteEvents({text}).empty(); }

    ScratchFolder folder;
    DataPlatform platform;
    RecordingPrompts prompts;
    std::string dbPath;
    Database database;
    EventLogQueue events;
};

}  // namespace qr::test

namespace qr::test {

// Another program (a helper of ours) that holds an exclusive lock on a
// database, with a row of its own written, until Release is called.
class LockHolder {
public:
    // markerPath: a file of the test's own that releases the lock once it exists.
    LockHolder(const std::string& dbPath, const std::string& markerPath)
        : marker_(markerPath), process_(HelperPath("qr_helper_lock_holder"), {dbPath, markerPath}) {
        locked_ = process_.WaitForLine("locked", std::chrono::seconds(20));
    }
    bool locked() const { return locked_; }
    // Commits the holder's row and ends the program; its exit code (0 when
    // the commit succeeded), -1 when it did not end.
    int Release() {
        std::ofstream(marker_) << "release";
        const auto status = process_.WaitForExit(std::chrono::seconds(30));
        return status && status->exited ? status->code : -1;
    }

private:
    std::string marker_;
    ChildProcess process_;
    bool locked_ = false;
};

}  // namespace qr::test
