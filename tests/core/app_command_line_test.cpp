// The whole program from its command line: installation, kills by name with
// names that a shell would mangle, the event rows they leave, --list,
// --help, --version, and a start without names.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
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

// The text as --list writes it: tab, line break and backslash escaped, and
// every other control character as \xNN.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : byte < 0x20 || byte == 0x7f ? hex : std::string(1, c);
    }
    return out;
}

TEST_F(ProgramRun, AKillOutcomeIsOneEscapedLineAndItsEventKeepsTheName) {
    // A name that would print a forged outcome line of its own and clear the
    // terminal if written as it is.
    const std::string name =
        "qr-forge-" + std::to_string(getpid()) + "\nProcess forged (Id: 1) Killed\x1b[2J\r\x7f";
    auto child = StartAs("qr_helper_sleeper", name);
    auto run = Run({"/NO_SPLASH", name});
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;

    const std::string outcome = "Process " + name + " (Id: " + std::to_string(child->pid()) +
                                ") Killed by Sending Message WM_CLOSE - Duration: ";
    const auto lines = Lines(run->out);
    ASSERT_EQ(lines.size(), 1u) << run->out;
    EXPECT_EQ(lines[0].rfind(Escaped(outcome), 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find('\x1b'), std::string::npos);
    EXPECT_TRUE(Exited0(child->WaitForExit()));

    const auto rows = EventRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].rfind(outcome, 0), 0u) << "the event log keeps the bytes: " << rows[1];
}

TEST_F(ProgramRun, ListPrintsOneTabSeparatedLinePerProcess) {
    // A name that would split its line and its columns if written as it is,
    // backslashes that must still read back as they were, and a terminal
    // sequence that must not reach the terminal.
    const std::string name = "qr-list\tcolumn\nline\\t\x1b[7m-" + std::to_string(getpid());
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
    // Windows' own forms too: none of them starts the window (there is no
    // display here, which a start would name with status 2).
    for (const char* help : {"--HELP", "--Help", "--hElP", "/?", "-?", "/HELP", "/help", "-Help"}) {
        auto run = Run({help});
        EXPECT_TRUE(Exited0(run->WaitForExit())) << help << run->err;
        EXPECT_EQ(run->out.rfind("Usage: quietreaper", 0), 0u) << help << ": " << run->out << run->err;
    }
    for (const char* form : {"--VERSION", "/VERSION", "-VERSION", "/version"}) {
        auto version = Run({form});
        EXPECT_TRUE(Exited0(version->WaitForExit())) << form << version->err;
        EXPECT_EQ(version->out, QR_PRODUCT_TITLE "\n") << form;
    }

    const std::string name = "qr-list-case-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    for (const char* form : {"--List", "/LIST", "-list"}) {
        auto list = Run({form});
        EXPECT_TRUE(Exited0(list->WaitForExit())) << form << list->err;
        EXPECT_NE(list->out.find(name + "\t" + std::to_string(child->pid()) + "\t"), std::string::npos) << form;
    }
    EXPECT_TRUE(child->Running());

    for (const char* form : {"--INSTALL", "/Install", "-install"}) {
        auto install = Run({form});
        EXPECT_TRUE(Exited0(install->WaitForExit())) << form << install->err;
        EXPECT_EQ(install->out.rfind("Velmor Quietreaper installed", 0), 0u) << form << install->out;
    }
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

TEST_F(ProgramRun, DoubleDashEndsTheSwitchesSoADashedNameIsKilled) {
    const std::string name = "-qr-dash-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    auto run = Run({"/NO_SPLASH", "--", name});
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;
    const auto lines = Lines(run->out);
    ASSERT_EQ(lines.size(), 1u) << run->out << run->err;
    EXPECT_EQ(lines[0].rfind("Process " + name + " (Id: " + std::to_string(child->pid()) + ") Killed", 0), 0u)
        << lines[0];
    EXPECT_TRUE(child->WaitForExit().has_value());
}

TEST_F(ProgramRun, NamesPastTheFiftiethAreNamedOnStandardErrorAndLeftAlone) {
    const std::string tag = std::to_string(getpid());
    const std::string late = "qr-late-" + tag;
    auto child = StartAs("qr_helper_sleeper", late);
    std::vector<std::string> args;
    for (int i = 1; i <= 50; ++i) args.push_back("qr-absent-" + tag + "-" + std::to_string(i));
    args.push_back(late);
    args.push_back("qr-later-" + tag);
    auto run = Run(args);
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;
    EXPECT_EQ(run->out, "");
    EXPECT_TRUE(child->Running()) << "only the first fifty names are killed";
    std::vector<std::string> named;
    for (const std::string& line : Lines(run->err))
        if (line.find("not killed") != std::string::npos) named.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(named, (std::vector<std::string>{late, "qr-later-" + tag})) << run->err;
}

TEST_F(ProgramRun, AnInstallationWhosePolicyCannotBeWrittenFails) {
    const fs::path blocker = home.path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    // Below a file: no one, root included, can make the folder.
    std::vector<std::string> blocked;
    for (const std::string& entry : env)
        if (entry.rfind("QR_POLKIT_ACTIONS_DIR=", 0) != 0) blocked.push_back(entry);
    blocked.push_back("QR_POLKIT_ACTIONS_DIR=" + (blocker / "polkit").string());
    auto run = RunToEnd(QR_PROGRAM_PATH, {"--install"}, blocked);
    const auto status = run->WaitForExit();
    ASSERT_TRUE(status && status->exited) << Describe(status);
    EXPECT_NE(status->code, 0);
    EXPECT_EQ(run->out.find("installed"), std::string::npos) << run->out;
    EXPECT_NE(run->err.find("Unable to register the program for elevation"), std::string::npos) << run->err;
}

// 10 names of 3 processes that ignore the close request: one grace period
// for all of them, where one per name took more than 12 s.
TEST_F(ProgramRun, AllNamesOfOneRunShareOneGracePeriod) {
    const std::string tag = std::to_string(getpid());
    std::vector<std::string> names;
    std::vector<std::unique_ptr<ChildProcess>> helpers;
    for (int n = 0; n < 10; ++n) {
        names.push_back("qr-batch-" + std::to_string(n) + "-" + tag);
        for (int k = 0; k < 3; ++k) helpers.push_back(StartAs("qr_helper_stubborn", names.back()));
    }
    const auto start = std::chrono::steady_clock::now();
    auto run = Run(names);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;
    EXPECT_LT(took, std::chrono::milliseconds(5 * 1250)) << "well under one grace period per name";

    // Every outcome, name by name in the order given.
    const auto lines = Lines(run->out);
    ASSERT_EQ(lines.size(), 30u) << run->out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("Process " + names[i / 3] + " (Id: ", 0), 0u) << lines[i];
    for (const auto& helper : helpers) EXPECT_TRUE(EndedByForce(helper->WaitForExit())) << helper->pid();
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

namespace qr::test {
namespace {

// With a display at hand and nothing installed (no settings key, so no
// database): a run that ends by itself says on standard error what it would
// have asked and goes on, instead of waiting on a window nobody answers.
TEST_F(ProgramRun, ARunThatEndsByItselfNeverWaitsOnAWindow) {
    ChildProcess xvfb("/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    if (!xvfb.started() || !xvfb.WaitForText("\n", std::chrono::seconds(20)))
        GTEST_SKIP() << "no X server: " << xvfb.err;
    const std::string display = ":" + xvfb.out.substr(0, xvfb.out.find('\n'));
    fs::remove_all(home.path() / "config");
    fs::remove_all(home.path() / "programdata");
    std::vector<std::string> withDisplay;
    for (const std::string& entry : env)
        if (entry.rfind("DISPLAY=", 0) != 0) withDisplay.push_back(entry);
    withDisplay.push_back("DISPLAY=" + display);

    const std::string name = "qr-no-dialog-" + std::to_string(getpid());
    const std::string helper = CopyAs("qr_helper_stubborn", name);
    {
        ChildProcess stubborn(helper, {});
        ASSERT_TRUE(stubborn.WaitForLine("ready"));
        auto run = RunToEnd(QR_PROGRAM_PATH, {name}, withDisplay, std::chrono::seconds(10));
        ASSERT_TRUE(Exited0(run->WaitForExit(std::chrono::seconds(0)))) << "still running: " << run->err;
        EXPECT_EQ(run->out.rfind("Process " + name + " (Id: " + std::to_string(stubborn.pid()) +
                                     ") Killed using TerminateProcess Function",
                                 0),
                  0u)
            << run->out;
        EXPECT_TRUE(EndedByForce(stubborn.WaitForExit(std::chrono::seconds(5))));
        EXPECT_NE(run->err.find("no database was found"), std::string::npos) << run->err;
    }
    // The other runs that end by themselves: each ends with what it says.
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--list"}, 0},
        {{"--scan", "Night"}, 2},
        {{"--scan", "Night", "--dry-run"}, 2},
    };
    for (const Case& c : cases) {
        auto run = RunToEnd(QR_PROGRAM_PATH, c.args, withDisplay, std::chrono::seconds(10));
        EXPECT_TRUE(ExitedWith(run->WaitForExit(std::chrono::seconds(0)), c.status)) << c.args[0] << run->err;
    }
}

}  // namespace
}  // namespace qr::test
