// The headless scan, as a service would run it: the program with --scan
// over a real database in a home of its own, real helpers to kill, and the
// signals that end it.
#include <algorithm>
#include <fstream>

#include "data/data_set_store.h"
#include "data/database.h"
#include "platform/platform.h"
#include "program_run.h"

namespace qr::test {
namespace {

class HeadlessScan : public InstalledProgram {
protected:
    std::string DatabasePath() const {
        return (home.path() / "programdata" / "Velmor Quietreaper" / "Quietreaper.sq3").string();
    }
    void Store(const ScanKillDataSet& set) {
        Database database(DatabasePath());
        RecordingRows rows;
        ASSERT_TRUE(SaveDataSet(database, rows, set, false).status);
    }
    static bool MapsWindowLibrary(pid_t pid) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find("libquietreaper_ui") != std::string::npos || line.find("libwx_") != std::string::npos)
                return true;
        return false;
    }
    struct RecordingRows : EventWriter {
        bool EventLogWriter(const std::string&) override { return true; }
    };
    // The setting "InstantScanKill" as 0 (REG_DWORD), in the key file's own
    // text form: the type, the name and the four value bytes.
    void TurnInstantScanKillOff() {
        std::ofstream key(home.path() / "config" / "Velmor" / "Velmor Quietreaper" / "Parameters", std::ios::app);
        key << "4 InstantScanKill=\\0\\0\\0\\0\n";
        ASSERT_TRUE(key.good());
    }
    // The setting "DenyAtStart" as 0, in the same form.
    void TurnDenyAtStartOff() {
        std::ofstream key(home.path() / "config" / "Velmor" / "Velmor Quietreaper" / "Parameters", std::ios::app);
        key << "4 DenyAtStart=\\0\\0\\0\\0\n";
        ASSERT_TRUE(key.good());
    }
    // Whether this machine lets the program have the kernel's exec events.
    static bool ExecEventsAvailable(std::string& reason) {
        const auto platform = platform::CreateSystemPlatform();
        auto events = platform->roles().processes.openProcessEvents();
        if (!events) reason = events.error().text;
        return events.ok();
    }
};

// Passes alone, with the instant kill turned off: the pass kills the process.
TEST_F(HeadlessScan, KillsAProcessStartedAfterItAndEndsCleanlyOnEitherSignal) {
    TurnInstantScanKillOff();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const std::string name = "night-sleeper-" + std::to_string(getpid()) + "-" + std::to_string(signal);
        const std::string helper = CopyAs("qr_helper_sleeper", name);
        Store({"Night " + std::to_string(signal), 1, 0, {name}});

        ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Night " + std::to_string(signal)}, env);
        ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
        ChildProcess sleeper(helper, {});
        ASSERT_TRUE(sleeper.WaitForLine("ready"));
        const std::string killed =
            "    Process " + name + " (Id: " + std::to_string(sleeper.pid()) + ") Killed by Sending Message WM_CLOSE";
        ASSERT_TRUE(scan.WaitForText(killed, std::chrono::seconds(20))) << scan.out << scan.err;
        EXPECT_TRUE(sleeper.WaitForExit().has_value());
        EXPECT_FALSE(MapsWindowLibrary(scan.pid())) << "the scan runs without the window library";

        ASSERT_EQ(kill(scan.pid(), signal), 0);
        const auto status = scan.WaitForExit();
        ASSERT_TRUE(Exited0(status)) << scan.out << scan.err;
        const auto lines = Lines(scan.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Velmor Quietreaper Scan and Kill End");
        EXPECT_NE(scan.out.find("Last Scan Data - 1 Processes Killed - Duration: "), std::string::npos) << scan.out;
    }
    // Each run: its start, the kill, its end, in order.
    const auto rows = EventRows();
    std::vector<std::string> scanRows;
    for (const std::string& row : rows)
        if (row.find("Scan and Kill") != std::string::npos || row.find("night-sleeper") != std::string::npos)
            scanRows.push_back(row.substr(0, row.find(" (Id:")));
    const std::string prefix = "Process night-sleeper-" + std::to_string(getpid());
    EXPECT_EQ(scanRows, (std::vector<std::string>{"Velmor Quietreaper Scan and Kill Start",
                                                  prefix + "-" + std::to_string(SIGTERM),
                                                  "Velmor Quietreaper Scan and Kill End",
                                                  "Velmor Quietreaper Scan and Kill Start",
                                                  prefix + "-" + std::to_string(SIGINT),
                                                  "Velmor Quietreaper Scan and Kill End"}));
}

// SIGHUP, as a service manager's reload sends it: the scan reads its data
// set again and goes on with the names it holds now, without an end row.
TEST_F(HeadlessScan, SighupReadsTheDataSetAgainAndScanningGoesOn) {
    TurnInstantScanKillOff();
    const std::string tag = std::to_string(getpid());
    const std::string before = "hup-before-" + tag, after = "hup-after-" + tag;
    const std::string helper = CopyAs("qr_helper_sleeper", after);
    Store({"Reload", 1, 0, {before}});

    ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Reload"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    {
        Database database(DatabasePath());
        RecordingRows rows;
        ASSERT_TRUE(SaveDataSet(database, rows, {"Reload", 1, 0, {after}}, true).status);
    }
    ASSERT_EQ(kill(scan.pid(), SIGHUP), 0);
    ASSERT_TRUE(scan.WaitForLine("Scan and Kill Data Loaded Again from Data Set Reload")) << scan.out << scan.err;
    ChildProcess sleeper(helper, {});
    ASSERT_TRUE(sleeper.WaitForLine("ready"));
    const std::string killed = "    Process " + after + " (Id: " + std::to_string(sleeper.pid()) + ") Killed";
    ASSERT_TRUE(scan.WaitForText(killed, std::chrono::seconds(20))) << scan.out << scan.err;

    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;
    const auto lines = Lines(scan.out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Velmor Quietreaper Scan and Kill Start"), 1) << scan.out;
    EXPECT_EQ(lines.back(), "Velmor Quietreaper Scan and Kill End");
    const auto rows = EventRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Scan and Kill Data Loaded Again from Data Set Reload"), rows.end());
}

TEST_F(HeadlessScan, DryRunPrintsTheListedProcessesAsListDoesAndKillsNone) {
    const std::string tag = std::to_string(getpid());
    const std::string listed = CopyAs("qr_helper_sleeper", "dry-listed-" + tag);
    const std::string other = CopyAs("qr_helper_sleeper", "dry-other-" + tag);
    Store({"Dry", 3600, 0, {"dry-listed-" + tag, "dry-absent-" + tag}});
    ChildProcess first(listed, {}), second(listed, {}), unlisted(other, {});
    for (ChildProcess* helper : {&first, &second, &unlisted}) ASSERT_TRUE(helper->WaitForLine("ready"));

    auto list = Run({"--list"});
    ASSERT_TRUE(Exited0(list->WaitForExit())) << list->err;
    std::vector<std::string> expected;
    for (const std::string& line : Lines(list->out))
        if (line.starts_with("dry-listed-" + tag + "\t")) expected.push_back(line);
    ASSERT_EQ(expected.size(), 2u) << list->out;

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scan", "Dry", "--dry-run"}, std::vector<std::string>{"--DRY-RUN", "--scan", "Dry"}}) {
        SCOPED_TRACE(args.front());
        auto run = Run(args);
        ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;
        auto printed = Lines(run->out);
        std::sort(printed.begin(), printed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(printed, expected);
    }
    for (ChildProcess* helper : {&first, &second, &unlisted})
        EXPECT_TRUE(helper->Running()) << "a dry run kills nothing";
    for (const std::string& row : EventRows()) {
        EXPECT_EQ(row.find("Scan and Kill"), std::string::npos) << row;
        EXPECT_EQ(row.find("dry-listed"), std::string::npos) << row;
    }

    auto missing = Run({"--scan", "Wet", "--dry-run"});
    const auto status = missing->WaitForExit();
    ASSERT_TRUE(status && status->exited);
    EXPECT_EQ(status->code, 2);
    EXPECT_NE(missing->err.find("\"Wet\""), std::string::npos) << missing->err;
}

// The last "child PID" line the relaunching helper has printed.
std::string LastChild(const std::string& out) {
    const auto at = out.rfind("child ");
    if (at == std::string::npos) return {};
    return out.substr(at + 6, out.find('\n', at) - at - 6);
}

// With denial at start, a killed program's file is marked: the parent's
// next start of it is refused, and the line names the parent.
TEST_F(HeadlessScan, AKilledProgramStartedAgainIsDeniedAndItsStarterNamed) {
    if (geteuid() != 0) GTEST_SKIP() << "denial at start needs root";
    const std::string tag = std::to_string(getpid());
    const std::string child = "redenied-" + tag;
    const std::string childPath = CopyAs("qr_helper_sleeper", child);
    const std::string parentName = "redenier-" + tag;
    const std::string parentPath = CopyAs("qr_helper_respawner", parentName);
    Store({"Redeny", 1, 0, {child}});

    ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Redeny"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    ChildProcess parent(parentPath, {childPath});
    const std::string denied = "Process " + child + " Denied at Start (Path: " + fs::canonical(childPath).string() +
                               ") - Started by " + parentName + " (Id: ";
    ASSERT_TRUE(scan.WaitForText(denied, std::chrono::seconds(20))) << scan.out << scan.err;
    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.err;
    const auto rows = EventRows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return row.starts_with(denied); }));
}

TEST_F(HeadlessScan, AProcessThatKeepsComingBackNamesItsParentOncePerRun) {
    // Denied at start, a killed program would not come back at all.
    TurnDenyAtStartOff();
    const std::string tag = std::to_string(getpid());
    const std::string child = "relaunched-" + tag;
    const std::string childPath = CopyAs("qr_helper_sleeper", child);
    const std::string parentName = "relauncher-" + tag;
    const std::string parentPath = CopyAs("qr_helper_respawner", parentName);
    Store({"Relaunch", 1, 0, {child}});

    ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Relaunch"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    ChildProcess parent(parentPath, {childPath});
    const std::string restarted = ") Restarted by " + parentName + " (Id: " + std::to_string(parent.pid()) + ")";
    ASSERT_TRUE(scan.WaitForText(restarted, std::chrono::seconds(20))) << scan.out << scan.err;

    // The line names the new child, which the parent started after the kill.
    const std::string lead = "Process " + child + " (Id: ";
    const auto lineEnd = scan.out.find(restarted);
    const auto lineStart = scan.out.rfind(lead, lineEnd);
    ASSERT_NE(lineStart, std::string::npos) << scan.out;
    const std::string newId = scan.out.substr(lineStart + lead.size(), lineEnd - lineStart - lead.size());
    ASSERT_TRUE(parent.WaitForText("child " + newId + "\n")) << parent.out;
    // Two more rounds: the same parent is not named again.
    std::string latest = newId;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(scan.WaitForText("Process " + child + " (Id: " + latest + ") Killed", std::chrono::seconds(20)))
            << scan.out;
        ASSERT_TRUE(parent.WaitForText("child " + latest + "\nchild ")) << parent.out;
        latest = LastChild(parent.out);
    }
    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.err;

    auto occurrences = [&](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(restarted) != std::string::npos; });
    };
    EXPECT_EQ(occurrences(Lines(scan.out)), 1) << scan.out;
    const auto rows = EventRows();
    EXPECT_EQ(occurrences(rows), 1);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Process " + child + " (Id: " + newId + restarted), rows.end());
}

TEST_F(HeadlessScan, ADataSetThatIsNotStoredIsAnErrorWithStatusTwo) {
    Store({"Stored", 60, 0, {"x"}});
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scan", "stored"}, std::vector<std::string>{"--SCAN", "Nope"},
          std::vector<std::string>{"--scan"}}) {
        auto run = RunToEnd(QR_PROGRAM_PATH, args, env);
        const auto status = run->WaitForExit();
        ASSERT_TRUE(status && status->exited) << args.back();
        EXPECT_EQ(status->code, 2) << args.back() << run->err;
        EXPECT_FALSE(run->err.empty());
        if (args.size() == 2) {
            EXPECT_NE(run->err.find("\"" + args[1] + "\""), std::string::npos) << run->err;
        }
        EXPECT_EQ(run->out.find("Scan and Kill Start"), std::string::npos) << run->out;
    }
    for (const std::string& row : EventRows()) EXPECT_EQ(row.find("Scan and Kill Start"), std::string::npos) << row;
}

TEST_F(HeadlessScan, KillsAListedProcessAtItsExecLongBeforeAPassIsDue) {
    std::string unavailable;
    if (!ExecEventsAvailable(unavailable))
        GTEST_SKIP() << "the kernel's exec events cannot be had here (" << unavailable << ")";
    const std::string tag = std::to_string(getpid());
    const std::string name = "instant-sleeper-" + tag;
    const std::string helper = CopyAs("qr_helper_sleeper", name);
    const std::string other = CopyAs("qr_helper_sleeper", "instant-other-" + tag);
    Store({"Hourly", 3600, 0, {name}});

    ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Hourly"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    ChildProcess unlisted(other, {});
    ASSERT_TRUE(unlisted.WaitForLine("ready"));
    ChildProcess sleeper(helper, {});
    const std::string killed =
        "    Process " + name + " (Id: " + std::to_string(sleeper.pid()) + ") Killed by Sending Message WM_CLOSE";
    ASSERT_TRUE(scan.WaitForText(killed, std::chrono::seconds(20))) << scan.out << scan.err;
    EXPECT_TRUE(sleeper.WaitForExit().has_value());
    EXPECT_TRUE(unlisted.Running());
    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;

    EXPECT_EQ(scan.out.find("Last Scan Data"), std::string::npos) << "no pass was due: " << scan.out;
    EXPECT_EQ(scan.out.find("Instant Scan and Kill"), std::string::npos) << scan.out;
    const auto rows = EventRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.starts_with(killed.substr(4)); });
    EXPECT_NE(row, rows.end()) << "the kill's event row";
}

// The kernel takes a subscription from another pid namespace and sends it
// nothing: the scan start says that the instant kill is not there, once.
TEST_F(HeadlessScan, InAnotherPidNamespaceTheStartSaysTheInstantKillIsNotThere) {
    if (geteuid() != 0 || !fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "a pid namespace needs root and unshare";
    const std::string name = "ns-sleeper-" + std::to_string(getpid());
    Store({"Namespaced", 3600, 0, {name}});
    ChildProcess scan("/usr/bin/unshare",
                      {"--pid", "--fork", "--mount-proc", "--kill-child", QR_PROGRAM_PATH, "--scan", "Namespaced"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    if (scan.err.find("unshare failed") != std::string::npos) GTEST_SKIP() << scan.err;
    const std::string said = "Instant Scan and Kill not available (";
    ASSERT_TRUE(scan.WaitForText(said, std::chrono::seconds(10))) << scan.out << scan.err;
    const std::size_t at = scan.out.find(said);
    const std::string line = scan.out.substr(at, scan.out.find('\n', at) - at);
    EXPECT_NE(line.find("namespace"), std::string::npos) << line;
    // Said once for the start, and the passes go on.
    EXPECT_EQ(scan.out.find(said, at + 1), std::string::npos) << scan.out;
}

}  // namespace
}  // namespace qr::test
