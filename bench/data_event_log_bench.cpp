// The event log on this disk: 500 events written through the queue against
// 500 written the old way (open, one transaction, sync, close per event),
// timed in the same run and reported as a ratio; and the viewer's
// query (LIMIT 100) on a log of 1,000,000 rows spread over one year, for the
// newest day, the oldest day, one month in the middle and the whole year.
// Side by side: the program's schema and query, the viewer's plain statement
// on a table with a plain index on Quietreaper_Date, the plain statement on a
// table without a date index, and a full scan of the table. The ratio
// benchmark times them all in the same run and reports the ratios.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/database_location.h"
#include "data/database_queries.h"
#include "data/database_schema.h"
#include "data/event_log.h"
#include "data/event_log_query.h"
#include "data/event_log_queue.h"

namespace {

namespace fs = std::filesystem;
using qr::EventDate;

constexpr int kRows = 1000000;
constexpr int kYear = 2023;

class CountingList : public qr::EventListSink {
public:
    void Clear() override { rows = 0; }
    void AddRow(const std::string&, const std::string&) override { ++rows; }
    int rows = 0;
};

// The log files, built once per run in a temporary folder and removed at exit.
struct Fixture {
    fs::path folder;
    std::string chosen;   // the program's schema (its tables and indexes)
    std::string plain;    // only a plain index on Quietreaper_Date
    std::string noIndex;  // no index on the date

    Fixture() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("qr-bench-" + std::to_string(random()));
        fs::create_directories(folder);
        chosen = (folder / "chosen.sq3").string();
        plain = (folder / "plain.sq3").string();
        noIndex = (folder / "noindex.sq3").string();
        Build(chosen, qr::kCreateSchemaBatch);
        Build(plain,
              "CREATE TABLE Quietreaper_EventLog( Quietreaper_EventId INTEGER PRIMARY KEY, Quietreaper_Date TEXT, "
              "Quietreaper_Time TEXT, Quietreaper_Event TEXT); "
              "CREATE INDEX Plain_Date ON Quietreaper_EventLog( Quietreaper_Date);");
        Build(noIndex,
              "CREATE TABLE Quietreaper_EventLog( Quietreaper_EventId INTEGER PRIMARY KEY, Quietreaper_Date TEXT, "
              "Quietreaper_Time TEXT, Quietreaper_Event TEXT);");
    }
    ~Fixture() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static void Exec(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // One transaction of prepared inserts: rows in time order over the year,
    // so ids grow with dates as they do in a real log.
    static void Build(const std::string& path, const std::string& schema) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Quietreaper_EventLog( Quietreaper_Date, Quietreaper_Time, Quietreaper_Event) "
                           "VALUES(?1, ?2, ?3)",
                           -1, &insert, nullptr);
        const long long secondsInYear = 365LL * 24 * 3600;
        for (int i = 0; i < kRows; ++i) {
            long long second = secondsInYear * i / kRows;
            int dayOfYear = static_cast<int>(second / 86400);
            int secondOfDay = static_cast<int>(second % 86400);
            std::tm day{};
            day.tm_year = kYear - 1900;
            day.tm_mday = 1 + dayOfYear;
            std::mktime(&day);  // normalises the day of the year into month and day
            char date[32], time[32], text[96];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", secondOfDay / 3600, secondOfDay / 60 % 60,
                          secondOfDay % 60);
            std::snprintf(text, sizeof text, "    Killed by Sending Message WM_CLOSE process%d (%d) in %d ms", i % 97,
                          1000 + i % 30000, 40 + i % 1200);
            sqlite3_bind_text(insert, 1, date, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, time, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, text, -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

struct Range {
    const char* name;
    EventDate start, end;
};
const Range kRanges[] = {
    {"newest_day", {kYear, 12, 31}, {kYear, 12, 31}},
    {"oldest_day", {kYear, 1, 1}, {kYear, 1, 1}},
    {"middle_month", {kYear, 6, 1}, {kYear, 6, 30}},
    {"whole_year", {kYear, 1, 1}, {kYear, 12, 31}},
};

// The program's way: RunEventLogQuery on its own schema.
int ChosenQuery(const Range& range) {
    qr::Database database(TheFixture().chosen);
    CountingList list;
    qr::RunEventLogQuery(database, range.start, range.end, 0, kRows, list);
    return list.rows;
}

// The viewer's plain statement through the same open, fill and close.
int PlainQuery(const std::string& path, const EventDate& start, const EventDate& end) {
    qr::Database database(path);
    CountingList list;
    if (database.Open()) {
        const qr::BoundQuery query = qr::BuildEventLogStatement(start, end, 100);
        static_cast<void>(qr::FillEventListFromQuery(database, query.sql, query.values, list));
        database.Close();
    }
    return list.rows;
}

// Every row read: a range that matches nothing on the table without a date
// index.
int FullScan() { return PlainQuery(TheFixture().noIndex, {1999, 1, 1}, {1999, 1, 1}); }

template <typename F>
double MedianSeconds(F run, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(run());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The writers' own small log, so that their timings never include building
// the big ones.
struct WriterFile {
    fs::path folder;
    std::string path;
    WriterFile() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("qr-bench-writer-" + std::to_string(random()));
        fs::create_directories(folder);
        path = (folder / "writer.sq3").string();
        Fixture::Exec(path, qr::kCreateSchemaBatch);
    }
    ~WriterFile() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const std::string& WriterPath() {
    static WriterFile file;
    return file.path;
}

constexpr int kWrittenEvents = 500;
const char* const kKillEvent = "    Killed by Sending Message WM_CLOSE notepad (4242) in 37 ms";

qr::LoggedEvent StampNow(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    return qr::StampEvent(*std::localtime(&now), text);
}

// The old way: every event opens the file, writes its row in its own
// immediate transaction (synced at commit) and closes the file.
double WriteOneByOne() {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWrittenEvents; ++i) {
        qr::Database database(WriterPath());
        if (database.Open()) static_cast<void>(qr::StoreEventRows(database, {StampNow(kKillEvent)}));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The queue: posted as a kill posts them, then waited for until stored.
double WriteThroughQueue() {
    const auto start = std::chrono::steady_clock::now();
    qr::EventLogQueue queue;
    queue.UseDatabase(WriterPath());
    for (int i = 0; i < kWrittenEvents; ++i) queue.Post(kKillEvent);
    const qr::EventLogFlush flush = queue.Flush(std::chrono::seconds(60));
    if (!flush.unstored.empty()) std::fprintf(stderr, "queue: %zu events not stored\n", flush.unstored.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EventLog500_OneByOne(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(WriteOneByOne());
}
BENCHMARK(BM_EventLog500_OneByOne)->Unit(benchmark::kMillisecond);

void BM_EventLog500_Queue(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(WriteThroughQueue());
}
BENCHMARK(BM_EventLog500_Queue)->Unit(benchmark::kMillisecond);

// Both ways timed in one run (median of several runs each): the queue's
// time over the old way's.
void BM_EventLog500_Ratio(benchmark::State& state) {
    constexpr int kRepeats = 5;
    for (auto _ : state) {
        const double oneByOne = MedianSeconds(WriteOneByOne, kRepeats);
        const double queue = MedianSeconds(WriteThroughQueue, kRepeats);
        state.counters["one_by_one_ms"] = oneByOne * 1000;
        state.counters["queue_ms"] = queue * 1000;
        state.counters["queue_over_one_by_one"] = queue / oneByOne;
    }
}
BENCHMARK(BM_EventLog500_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EventLogQuery_Chosen(benchmark::State& state) {
    const Range& range = kRanges[state.range(0)];
    state.SetLabel(range.name);
    for (auto _ : state) benchmark::DoNotOptimize(ChosenQuery(range));
}
BENCHMARK(BM_EventLogQuery_Chosen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EventLogQuery_PlainDateIndex(benchmark::State& state) {
    const Range& range = kRanges[state.range(0)];
    state.SetLabel(range.name);
    for (auto _ : state) benchmark::DoNotOptimize(PlainQuery(TheFixture().plain, range.start, range.end));
}
BENCHMARK(BM_EventLogQuery_PlainDateIndex)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EventLogQuery_NoDateIndex(benchmark::State& state) {
    const Range& range = kRanges[state.range(0)];
    state.SetLabel(range.name);
    for (auto _ : state) benchmark::DoNotOptimize(PlainQuery(TheFixture().noIndex, range.start, range.end));
}
BENCHMARK(BM_EventLogQuery_NoDateIndex)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EventLogFullScan(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FullScan());
}
BENCHMARK(BM_EventLogFullScan)->Unit(benchmark::kMillisecond);

// All variants timed in one run (median of several calls each), reported as
// ratios: plain index slowest / chosen slowest (target at least 5), and the
// chosen slowest / full scan (target at most 1).
void BM_EventLogQuery_Ratios(benchmark::State& state) {
    constexpr int kRepeats = 7;
    double chosenSlowest = 0, plainSlowest = 0, chosenWorstVsScan = 0;
    for (auto _ : state) {
        double scan = MedianSeconds(FullScan, kRepeats);
        for (const Range& range : kRanges) {
            double chosen = MedianSeconds([&] { return ChosenQuery(range); }, kRepeats);
            double plain = MedianSeconds([&] { return PlainQuery(TheFixture().plain, range.start, range.end); },
                                         kRepeats);
            chosenSlowest = std::max(chosenSlowest, chosen);
            plainSlowest = std::max(plainSlowest, plain);
            chosenWorstVsScan = std::max(chosenWorstVsScan, chosen / scan);
            state.counters[std::string(range.name) + "_plain_over_chosen"] = plain / chosen;
            state.counters[std::string(range.name) + "_chosen_over_scan"] = chosen / scan;
        }
    }
    state.counters["slowest_plain_over_slowest_chosen"] = plainSlowest / chosenSlowest;
    state.counters["worst_chosen_over_full_scan"] = chosenWorstVsScan;
}
BENCHMARK(BM_EventLogQuery_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
