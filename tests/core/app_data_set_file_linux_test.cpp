// Data set files as configuration management uses them: the program with
// --export, --import and --scan-file over a real database in a home of its
// own, real helpers to kill, and the signals a service manager sends.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "data/data_set_store.h"
#include "data/database.h"
#include "program_run.h"

namespace qr::test {
namespace {

class DataSetFiles : public InstalledProgram {
protected:
    std::string DatabasePath() const {
        return (home.path() / "programdata" / "Velmor Quietreaper" / "Quietreaper.sq3").string();
    }
    struct NoRows : EventWriter {
        bool EventLogWriter(const std::string&) override { return true; }
    };
    void Store(const ScanKillDataSet& set) {
        Database database(DatabasePath());
        NoRows rows;
        ASSERT_TRUE(SaveDataSet(database, rows, set, true).status);
    }
    void Delete(const std::string& name) {
        Database database(DatabasePath());
        NoRows rows;
        ASSERT_TRUE(DeleteDataSet(database, rows, name).status);
    }
    std::string Write(const std::string& file, const std::string& text) {
        const std::string path = (home.path() / file).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Export(const std::string& name) {
        auto run = Run({"--export", name});
        EXPECT_TRUE(Exited0(run->WaitForExit())) << run->err;
        return run->out;
    }
};

TEST_F(DataSetFiles, ExportThenImportThenExportGivesTheSameBytesForHostileNames) {
    const std::string name = "Night\n--list \x1b[31m\\x41";
    Store({name, 3600, 1, {"a\nprocess forged", "cr\rtab\t", "\x7f\x01", "plain", " blank", "\xff\xfe"}});
    const std::string first = Export(name);
    ASSERT_TRUE(first.starts_with("# Velmor Quietreaper scan-and-kill data set\nname Night\\n--list \\x1b[31m\\\\x41\n"
                                  "frequency 3600\nautomatic yes\ninstant yes\n"))
        << first;

    const std::string file = (home.path() / "night.conf").string();
    auto toFile = Run({"--export", name, file});
    ASSERT_TRUE(Exited0(toFile->WaitForExit())) << toFile->err;
    EXPECT_EQ(toFile->out, "");
    EXPECT_EQ(Read(file), first);

    Delete(name);
    auto gone = Run({"--export", name});
    EXPECT_TRUE(ExitedWith(gone->WaitForExit(), 2));
    EXPECT_NE(gone->err.find("no scan-and-kill data set named"), std::string::npos) << gone->err;

    auto import = Run({"--import", file});
    ASSERT_TRUE(Exited0(import->WaitForExit())) << import->err;
    EXPECT_EQ(Export(name), first);
    const auto rows = EventRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Scan and Kill Data Set Saved to Database under the Name " + name),
              rows.end());
}

// The program ends right after its import: the row that tells of it is
// stored before then, every time, also when other imports hold the
// database and the event log's writer has to wait for it.
TEST_F(DataSetFiles, EveryImportLeavesItsEventRow) {
    constexpr int kRounds = 4, kTogether = 8;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<ChildProcess>> imports;
        std::vector<std::string> names;
        for (int i = 0; i < kTogether; ++i) {
            names.push_back("Fleet " + std::to_string(round) + "-" + std::to_string(i));
            const std::string file = Write("fleet-" + std::to_string(i) + ".conf",
                                           "name " + names.back() + "\nfrequency 5\nautomatic no\ninstant yes\n"
                                           "process a\n");
            imports.push_back(std::make_unique<ChildProcess>(QR_PROGRAM_PATH, std::vector<std::string>{"--import", file},
                                                             env));
        }
        for (auto& import : imports) ASSERT_TRUE(Exited0(import->WaitForExit(std::chrono::seconds(30)))) << import->err;
        const auto rows = EventRows();
        for (const std::string& name : names)
            EXPECT_NE(std::find(rows.begin(), rows.end(), "Scan and Kill Data Set Saved to Database under the Name " + name),
                      rows.end())
                << "the import of " << name << " left no row";
    }
}

TEST_F(DataSetFiles, ImportReplacesADataSetOfItsNameAndAFileWithAnErrorChangesNothing) {
    Store({"Fleet", 60, 0, {"old-one", "old-two"}});
    Store({"Other", 30, 1, {"kept"}});
    const std::string before = Export("Fleet"), other = Export("Other");

    const std::string broken = Write("broken.conf",
                                     "name Fleet\nfrequency 5\ninstant no\nprocess new-one\nprocess new-two\n"
                                     "# the last line is wrong\nautomatic perhaps\n");
    auto refused = Run({"--import", broken});
    EXPECT_TRUE(ExitedWith(refused->WaitForExit(), 2));
    EXPECT_EQ(refused->err, broken + ": line 7: \"automatic\" is yes or no, not \"perhaps\"\n");
    EXPECT_EQ(Export("Fleet"), before);
    EXPECT_EQ(Export("Other"), other);

    auto missing = Run({"--import", (home.path() / "absent.conf").string()});
    EXPECT_TRUE(ExitedWith(missing->WaitForExit(), 2));
    EXPECT_NE(missing->err.find("line 0: the file cannot be read"), std::string::npos) << missing->err;

    const std::string good = Write("good.conf", "name Fleet\nfrequency 5\nautomatic yes\ninstant no\n"
                                                "process new-two\nprocess new-one\n");
    auto stored = Run({"--import", good});
    ASSERT_TRUE(Exited0(stored->WaitForExit())) << stored->err;
    // The names come back in the database's order; the instant flag is the
    // program's setting, which the import set.
    EXPECT_EQ(Export("Fleet"), "# Velmor Quietreaper scan-and-kill data set\nname Fleet\nfrequency 5\n"
                               "automatic yes\ninstant no\nprocess new-one\nprocess new-two\n");
    // Only one data set starts automatically: the other one is manual now.
    EXPECT_NE(Export("Other").find("automatic no\n"), std::string::npos);
}

TEST_F(DataSetFiles, ScanFileKillsTheListedNamesAndSighupReadsTheFileAgain) {
    const std::string tag = std::to_string(getpid());
    const std::string first = "file-first-" + tag, second = "file-second-" + tag;
    const std::string firstHelper = CopyAs("qr_helper_sleeper", first);
    const std::string secondHelper = CopyAs("qr_helper_sleeper", second);
    // Passes alone: the file turns the instant kill off.
    const std::string file = Write("scan.conf", "name From File\nfrequency 1\ninstant no\nprocess " + first + "\n");

    ChildProcess scan(QR_PROGRAM_PATH, {"--scan-file", file}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    EXPECT_EQ(scan.out.find("Instant"), std::string::npos) << scan.out;
    ChildProcess one(firstHelper, {});
    ASSERT_TRUE(one.WaitForLine("ready"));
    ASSERT_TRUE(scan.WaitForText("    Process " + first + " (Id: " + std::to_string(one.pid()) + ") Killed",
                                 std::chrono::seconds(20)))
        << scan.out << scan.err;

    // A broken file on reload keeps the names scanned so far.
    Write("scan.conf", "name From File\nprocess\n");
    ASSERT_EQ(kill(scan.pid(), SIGHUP), 0);
    ASSERT_TRUE(scan.WaitForLine("Scan and Kill Data Set From File Could Not Be Read Again - Scanning Goes On with 1 Names"))
        << scan.out << scan.err;

    Write("scan.conf", "name From File\nfrequency 1\nprocess " + second + "\n");
    ASSERT_EQ(kill(scan.pid(), SIGHUP), 0);
    ASSERT_TRUE(scan.WaitForLine("Scan and Kill Data Loaded Again from Data Set From File")) << scan.out << scan.err;
    ChildProcess two(secondHelper, {});
    ASSERT_TRUE(two.WaitForLine("ready"));
    ASSERT_TRUE(scan.WaitForText("    Process " + second + " (Id: " + std::to_string(two.pid()) + ") Killed",
                                 std::chrono::seconds(20)))
        << scan.out << scan.err;

    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;
    EXPECT_NE(scan.err.find("scan.conf: line 2: \"process\" has no value"), std::string::npos) << scan.err;
    // No data set was stored, but the events were logged.
    auto listed = Run({"--export", "From File"});
    EXPECT_TRUE(ExitedWith(listed->WaitForExit(), 2));
    const auto rows = EventRows();
    for (const std::string& row : {std::string("Velmor Quietreaper Scan and Kill Start"),
                                   "Process " + second + " (Id: " + std::to_string(two.pid()) + ")",
                                   std::string("Velmor Quietreaper Scan and Kill End")})
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.starts_with(row); }))
            << row;
}

TEST_F(DataSetFiles, ScanFileWithAnErrorDoesNotStartAndSaysWhere) {
    const std::string file = Write("bad.conf", "name Bad\nfrequency 0\nprocess x\n");
    auto run = Run({"--scan-file", file});
    EXPECT_TRUE(ExitedWith(run->WaitForExit(), 2));
    EXPECT_NE(run->err.find(file + ": line 2: the frequency is a number of seconds"), std::string::npos) << run->err;
    EXPECT_EQ(run->out.find("Scan and Kill Start"), std::string::npos) << run->out;
}

// Standard output that the service manager named as the journal's stream:
// the lines go to the journal with their fields; where the journal does not
// take them they stay on standard output.
TEST_F(DataSetFiles, LinesGoToTheJournalWhenStandardOutputIsItsStream) {
    const std::string tag = std::to_string(getpid());
    const std::string listed = "journal-listed-" + tag;
    const std::string helper = CopyAs("qr_helper_sleeper", listed);
    const std::string file = Write("journal.conf", "name Journal " + tag + "\nfrequency 1\nprocess " + listed + "\n");
    // The shell names its own standard output, which the program inherits.
    ChildProcess scan("/bin/sh",
                      {"-c", "JOURNAL_STREAM=$(stat -L -c %d:%i /proc/$$/fd/1) exec \"$0\" --scan-file \"$1\"",
                       QR_PROGRAM_PATH, file},
                      env);
    // Killed at its exec or by a pass, whichever comes first.
    ChildProcess sleeper(helper, {});
    ASSERT_TRUE(sleeper.WaitForExit(std::chrono::seconds(20)).has_value()) << scan.out << scan.err;
    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;

    struct stat socket {};
    if (::stat("/run/systemd/journal/socket", &socket) != 0) {
        EXPECT_NE(scan.out.find("    Process " + listed + " (Id: " + std::to_string(sleeper.pid()) + ") Killed"),
                  std::string::npos)
            << scan.out << scan.err;
        GTEST_SKIP() << "no journal runs here (/run/systemd/journal/socket is missing): the lines stayed on standard "
                        "output, as they must; the entries' fields are checked without a journal";
    }
    EXPECT_EQ(scan.out.find("Scan and Kill"), std::string::npos) << "the journal took the lines: " << scan.out;
    auto found = RunToEnd("/usr/bin/journalctl", {"-o", "verbose", "--no-pager", "QUIETREAPER_EVENT=kill",
                                                  "PROCESS_ID=" + std::to_string(sleeper.pid())},
                          env);
    found->WaitForExit();
    EXPECT_NE(found->out.find("PROCESS_NAME=" + listed), std::string::npos) << found->out << found->err;
    EXPECT_NE(found->out.find("DATA_SET=Journal " + tag), std::string::npos) << found->out;
}

}  // namespace
}  // namespace qr::test
