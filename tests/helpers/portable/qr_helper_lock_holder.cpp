// Test helper: another program holding an exclusive lock on a database.
// Arguments: the database and a release file. Begins an exclusive
// transaction, inserts one row ("holder") into the event log, says
// "locked", and commits once the release file exists; exit 0 after the
// commit, 2 when the lock could not be taken, 3 when nobody released it
// within 60 s (the transaction is then rolled back).
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open(argv[1], &db) != SQLITE_OK) return 2;
    sqlite3_busy_timeout(db, 5000);
    const char* lock =
        "BEGIN EXCLUSIVE;"
        "INSERT INTO Quietreaper_EventLog( Quietreaper_Date, Quietreaper_Time, Quietreaper_Event) "
        "VALUES('2000-01-01', '00:00:00', 'holder');";
    if (sqlite3_exec(db, lock, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::printf("cannot lock: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 2;
    }
    std::puts("locked");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(argv[2])) {
        if (std::chrono::steady_clock::now() >= end) {
            sqlite3_close(db);  // rolls the transaction back
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int committed = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return committed == SQLITE_OK ? 0 : 2;
}
