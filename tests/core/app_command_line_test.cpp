// The whole program from its command line: installation, kills by name with
// names that a shell would mangle, the event rows they leave, --list,
// --help, --version, and a start without names.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "closed_pipe_run.h"
#include "data_test_support.h"
#include "engine_child_process.h"
#include "program_run.h"
#include "version.h"

namespace qr::test {
namespace {

class ProgramRun : public InstalledProgram {
protected:
    // A helper copied under a name of the test's choosing, started.
    std::unique_ptr<ChildProcess> StartAs(const std::string& helper, const std::string& name) {
        auto child = std::make_unique<ChildProcess>(CopyAs(helper, name), std::vector<std::string>{});
        EXPECT_TRUE(child->WaitForLine("ready")) << name;
        return child;
    }
};

TEST_F(ProgramRun, InstallationMakesTheKeyTheDataFolderAndDataDir) {
    const fs::path key = home.path() / "config" / "Velmor" / "Velmor Quietreaper" / "Parameters";
    const fs::path folder = home.path() / "programdata" / "Velmor Quietreaper";
    EXPECT_TRUE(fs::is_regular_file(key));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_regular_file(folder / "Quietreaper.sq3"));
    std::ifstream in(key);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find(folder.string()), std::string::npos) << content;
    // The elevation policy goes to the folder the environment names, never
    // to the system's, whoever runs the step.
    std::ifstream policy(home.path() / "polkit" / "com.velmor.quietreaper.policy");
    const std::string policyText((std::istreambuf_iterator<char>(policy)), std::istreambuf_iterator<char>());
    EXPECT_NE(policyText.find(QR_PROGRAM_PATH), std::string::npos) << policyText;

    // A second installation keeps what is there.
    auto again = Run({"--install"});
    EXPECT_TRUE(Exited0(again->WaitForExit())) << again->err;
    EXPECT_TRUE(fs::is_regular_file(key));
}

TEST_F(ProgramRun, KillsEveryProcessOfEachNameGivenAsDataAndEnds) {
    // Unique per run: other runs of these tests may kill by name meanwhile.
    const std::string odd = "qr sleeper 'it's' \"q\" $(touch x) ;&| * " + std::to_string(getpid());
    const std::string stubborn = "qr-stubborn-" + std::to_string(getpid());
    auto first = StartAs("qr_helper_sleeper", odd);
    auto second = StartAs("qr_helper_sleeper", odd);
    auto third = StartAs("qr_helper_stubborn", stubborn);

    auto run = Run({"/NO_SPLASH", stubborn, odd});
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;

    const auto lines = Lines(run->out);
    ASSERT_EQ(lines.size(), 3u) << run->out;
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex("Process " + stubborn + " \\(Id: " + std::to_string(third->pid()) +
                                              "\\) Killed using TerminateProcess Function - Duration: \\d+ msec")))
        << lines[0];
    for (const auto& child : {first.get(), second.get()}) {
        const std::string expected = "Process " + odd + " (Id: " + std::to_string(child->pid()) +
                                     ") Killed by Sending Message WM_CLOSE - Duration: ";
        EXPECT_TRUE(lines[1].rfind(expected, 0) == 0 || lines[2].rfind(expected, 0) == 0) << run->out;
        EXPECT_TRUE(Exited0(child->WaitForExit())) << "each instance ended on its close request";
    }
    EXPECT_FALSE(fs::exists(home.path() / "x")) << "no shell saw the name";

    std::vector<std::string> expectedRows{"Velmor Quietreaper EventLog Start"};
    expectedRows.insert(expectedRows.end(), lines.begin(), lines.end());
    expectedRows.push_back("Velmor Quietreaper EventLog End");
    EXPECT_EQ(EventRows(), expectedRows);
}

TEST_F(ProgramRun, NamesAreMatchedWithTheirCaseAndUnmatchedNamesKillNothing) {
    const std::string name = "qr-case-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    auto run = Run({upper, std::string(300, 'n'), "", "name with spaces"});
    EXPECT_TRUE(Exited0(run->WaitForExit())) << run->err;
    EXPECT_EQ(run->out, "");
    EXPECT_TRUE(child->Running());
    EXPECT_EQ(EventRows(),
              (std::vector<std::string>{"Velmor Quietreaper EventLog Start", "Velmor Quietreaper EventLog End"}));
}

TEST_F(ProgramRun, TheSameNameTwiceIsTriedTwice) {
    const std::string name = "qr-twice-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    auto run = Run({name, name});
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;
    const auto lines = Lines(run->out);
    ASSERT_EQ(lines.size(), 2u) << run->out;
    const std::string id = "(Id: " + std::to_string(child->pid()) + ")";
    EXPECT_EQ(lines[0].rfind("Process " + name + " " + id + " Killed by Sending Message WM_CLOSE", 0), 0u) << lines[0];
    // The helper has ended (it stays this test's unreaped child meanwhile):
    // the second try is the open failure, never a second kill.
    EXPECT_EQ(lines[1], "Unable to Kill Process " + id + " - Reason: " + std::strerror(ESRCH));
}

// The text as --list writes it: tab, line break and backslash escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
    return out;
}

TEST_F(ProgramRun, ListPrintsOneTabSeparatedLinePerProcess) {
    // A name that would split its line and its columns if written as it is,
    // and backslashes that must still read back as they were.
    const std::string name = "qr-list\tcolumn\nline\\t-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    auto run = Run({"--list"});
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;

    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const std::string expected = Escaped(name) + "\t" + std::to_string(child->pid()) + "\t" +
                                 (sizeof(void*) == 8 ? "64 Bits" : "32 Bits") + "\t" + account->pw_name + "\t" +
                                 Escaped((home.path() / "bin" / name).string());
    EXPECT_EQ(expected.find('\n'), std::string::npos);
    const auto lines = Lines(run->out);
    const bool listed = std::find(lines.begin(), lines.end(), expected) != lines.end();
    EXPECT_TRUE(listed) << expected << "\n" << run->out;
    for (const auto& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    EXPECT_TRUE(child->Running()) << "listing kills nothing";
    EXPECT_TRUE(EventRows().empty()) << "listing writes no event";
}

TEST_F(ProgramRun, ListIntoAClosedPipeEndsWithAFailureInsteadOfASignal) {
    const auto status = RunIntoClosedPipe(QR_PROGRAM_PATH, {"--list"}, env);
    ASSERT_TRUE(status.has_value()) << "the listing did not end";
    ASSERT_EQ(status->signal, 0) << "ended by signal " << status->signal;
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 1);
}

TEST_F(ProgramRun, LongOptionsAreMatchedInAnyCase) {
    for (const char* help : {"--HELP", "--Help", "--hElP"}) {
        auto run = Run({help});
        EXPECT_TRUE(Exited0(run->WaitForExit())) << help << run->err;
        EXPECT_EQ(run->out.rfind("Usage: quietreaper", 0), 0u) << help << ": " << run->out << run->err;
    }
    auto version = Run({"--VERSION"});
    EXPECT_TRUE(Exited0(version->WaitForExit()));
    EXPECT_EQ(version->out, QR_PRODUCT_TITLE "\n");

    const std::string name = "qr-list-case-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    auto list = Run({"--List"});
    EXPECT_TRUE(Exited0(list->WaitForExit())) << list->err;
    EXPECT_NE(list->out.find(name + "\t" + std::to_string(child->pid()) + "\t"), std::string::npos) << list->out;
    EXPECT_TRUE(child->Running());

    auto install = Run({"--INSTALL"});
    EXPECT_TRUE(Exited0(install->WaitForExit())) << install->err;
    EXPECT_EQ(install->out.rfind("Velmor Quietreaper installed", 0), 0u) << install->out;
    EXPECT_TRUE(EventRows().empty()) << "none of these is a start-up that logs";
}

TEST_F(ProgramRun, HelpAndVersionPrintAndEnd) {
    auto version = Run({"--version"});
    EXPECT_TRUE(Exited0(version->WaitForExit()));
    EXPECT_EQ(version->out, QR_PRODUCT_TITLE "\n");

    auto help = Run({"--help"});
    EXPECT_TRUE(Exited0(help->WaitForExit()));
    EXPECT_EQ(help->out.rfind("Usage: quietreaper", 0), 0u) << help->out;
    EXPECT_NE(help->out.find("--list"), std::string::npos);
    EXPECT_TRUE(EventRows().empty());
}

TEST_F(ProgramRun, WithoutNamesAndWithoutADisplayTheProgramSaysSoAndEnds) {
    auto run = Run({"/NO_SPLASH", "-MINIMIZE"});
    const auto status = run->WaitForExit();
    ASSERT_TRUE(status && status->exited) << "it ends by itself";
    EXPECT_NE(run->err, "");
    EXPECT_EQ(run->out, "");
    EXPECT_EQ(EventRows(),
              (std::vector<std::string>{"Velmor Quietreaper EventLog Start", "Velmor Quietreaper EventLog End"}));
}

}  // namespace
}  // namespace qr::test

namespace qr::test {
namespace {

std::string DatabaseOf(const ScratchFolder& home) {
    return (home.path() / "programdata" / "Velmor Quietreaper" / "Quietreaper.sq3").string();
}

// Another program holds the database through the whole kill and for longer
// than one busy timeout after it: the kill is done and printed while the
// lock is held, and once it is released every row is stored, in order.
TEST_F(ProgramRun, ADatabaseLockedDuringTheKillHoldsUpNothingAndLosesNothing) {
    const std::string name = "qr-locked-" + std::to_string(getpid());
    auto sleeper = StartAs("qr_helper_sleeper", name);
    LockHolder holder(DatabaseOf(home), (home.path() / "locked").string());
    ASSERT_TRUE(holder.locked());

    ChildProcess run(QR_PROGRAM_PATH, {"/NO_SPLASH", name}, env);
    ASSERT_TRUE(run.started());
    const std::string outcome = "Process " + name + " (Id: " + std::to_string(sleeper->pid()) + ") Killed";
    ASSERT_TRUE(run.WaitForText(outcome, std::chrono::seconds(20))) << run.out << run.err;
    std::this_thread::sleep_for(std::chrono::seconds(6));
    EXPECT_EQ(holder.Release(), 0);

    ASSERT_TRUE(Exited0(run.WaitForExit(std::chrono::seconds(30)))) << run.err;
    EXPECT_EQ(run.err.find("not stored"), std::string::npos) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(EventRows(), (std::vector<std::string>{"holder", "Velmor Quietreaper EventLog Start", lines[0],
                                                     "Velmor Quietreaper EventLog End"}));
}

// A lock held for longer than the run waits for its event log: the run
// ends all the same, and standard error names every event it could not
// store, with its text, in order; none of them is in the file.
TEST_F(ProgramRun, EventsALongerLockKeptOutAreNamedOnStandardError) {
    const std::string name = "qr-lost-" + std::to_string(getpid());
    auto sleeper = StartAs("qr_helper_sleeper", name);
    LockHolder holder(DatabaseOf(home), (home.path() / "locked").string());
    ASSERT_TRUE(holder.locked());

    auto run = RunToEnd(QR_PROGRAM_PATH, {"/NO_SPLASH", name}, env, std::chrono::seconds(60));
    const auto status = run->WaitForExit(std::chrono::seconds(1));
    EXPECT_EQ(holder.Release(), 0);
    ASSERT_TRUE(Exited0(status)) << run->err;

    const auto lines = Lines(run->out);
    ASSERT_EQ(lines.size(), 1u) << run->out;
    const std::vector<std::string> lost = {"Velmor Quietreaper EventLog Start", lines[0],
                                           "Velmor Quietreaper EventLog End"};
    const auto errors = Lines(run->err);
    std::vector<std::string> named;
    const std::regex notStored(R"(Event not stored \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\): (.*))");
    for (const std::string& line : errors) {
        std::smatch match;
        if (std::regex_match(line, match, notStored)) named.push_back(match[1]);
    }
    EXPECT_EQ(named, lost) << run->err;
    EXPECT_EQ(EventRows(), std::vector<std::string>{"holder"});
}

}  // namespace
}  // namespace qr::test
