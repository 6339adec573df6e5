// The command line: switches, names and their suffix, the name limit, and
// the kills HandleCommandLine does from them.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/cmd_line_info.h"
#include "app/handle_command_line.h"
#include "engine/kill_outcome_text.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

CQuietreaperCmdLineInfo Parse(const std::vector<std::string>& args, const std::string& suffix = ".exe") {
    std::vector<const char*> argv{"quietreaper"};
    for (const auto& a : args) argv.push_back(a.c_str());
    CQuietreaperCmdLineInfo info(suffix);
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    return info;
}

std::vector<std::string> Names(const CQuietreaperCmdLineInfo& info) {
    return {info.processNames.begin(), info.processNames.begin() + info.nameCount};
}

TEST(CmdLineInfo, SwitchesStartWithSlashOrDashInAnyCase) {
    struct Case {
        std::vector<std::string> args;
        bool confirm, noSplash, minimize;
    };
    const Case cases[] = {
        {{}, true, false, false},
        {{"/NO_CONFIRM"}, false, false, false},
        {{"-no_confirm"}, false, false, false},
        {{"/no_splash"}, true, true, false},
        {{"-NO_SPLASH"}, true, true, false},
        {{"/Minimize"}, true, false, true},
        {{"/NO_SPLASH", "-minimize", "/no_Confirm"}, false, true, true},
        {{"/NOCONFIRM", "-", "/"}, true, false, false},  // unknown switches change nothing
    };
    for (const Case& c : cases) {
        const auto info = Parse(c.args);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(info.confirm, c.confirm);
        EXPECT_EQ(info.noSplash, c.noSplash);
        EXPECT_EQ(info.minimize, c.minimize);
        EXPECT_EQ(info.nameCount, 0) << "a switch is never a name";
    }
}

TEST(CmdLineInfo, TheSuffixIsAddedOnlyWhenTheNameDoesNotCarryIt) {
    struct Case {
        const char* arg;
        const char* windows;  // suffix ".exe"
        const char* linux;    // no suffix: used as given
    };
    const Case cases[] = {
        {"notepad", "notepad.exe", "notepad"},
        {"notepad.exe", "notepad.exe", "notepad.exe"},
        {"NOTEPAD.EXE", "NOTEPAD.EXE", "NOTEPAD.EXE"},
        {"setup.exe.bak", "setup.exe.bak", "setup.exe.bak"},
        {"my.ExE.tool", "my.ExE.tool", "my.ExE.tool"},
        {"exe", "exe.exe", "exe"},
        {"name with spaces", "name with spaces.exe", "name with spaces"},
        {"", ".exe", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Parse({c.arg}, ".exe")), std::vector<std::string>{c.windows}) << c.arg;
        EXPECT_EQ(Names(Parse({c.arg}, "")), std::vector<std::string>{c.linux}) << c.arg;
    }
}

TEST(CmdLineInfo, KeepsTheFirstFiftyNamesInOrderAndStillReadsLaterSwitches) {
    std::vector<std::string> args;
    for (int i = 1; i <= 60; ++i) args.push_back("p" + std::to_string(i));
    args.push_back("/NO_CONFIRM");
    const auto info = Parse(args, "");
    ASSERT_EQ(info.nameCount, 50);
    EXPECT_EQ(info.processNames[0], "p1");
    EXPECT_EQ(info.processNames[49], "p50");
    EXPECT_FALSE(info.confirm);
    // The rest are kept to be named, as given.
    std::vector<std::string> dropped;
    for (int i = 51; i <= 60; ++i) dropped.push_back("p" + std::to_string(i));
    EXPECT_EQ(info.droppedNames, dropped);
}

TEST(CmdLineInfo, AfterDoubleDashEveryArgumentIsAName) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> names;
        bool confirm;
    };
    const Case cases[] = {
        {{"--", "-foo"}, {"-foo"}, true},
        {{"/NO_CONFIRM", "a", "--", "/NO_CONFIRM", "--list", "b"}, {"a", "/NO_CONFIRM", "--list", "b"}, false},
        {{"--", "--"}, {"--"}, true},  // only the first ends the switches
        {{"--"}, {}, true},
        {{"-foo"}, {}, true},  // without it a dash makes a switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto info = Parse(c.args, "");
        EXPECT_EQ(Names(info), c.names);
        EXPECT_EQ(info.confirm, c.confirm);
    }
    EXPECT_EQ(Names(Parse({"--", "-foo"}, ".exe")), std::vector<std::string>{"-foo.exe"}) << "names get the suffix";
}

TEST(CommandOptions, EveryFormOfBothSystemsNamesItsOption) {
    struct Case {
        const char* argument;
        std::optional<CommandOption> option;
    };
    const Case cases[] = {
        {"--help", CommandOption::Help},       {"-help", CommandOption::Help},
        {"/help", CommandOption::Help},        {"/HELP", CommandOption::Help},
        {"--HeLp", CommandOption::Help},       {"/?", CommandOption::Help},
        {"-?", CommandOption::Help},           {"--version", CommandOption::Version},
        {"-VERSION", CommandOption::Version},  {"/VERSION", CommandOption::Version},
        {"/version", CommandOption::Version},  {"--list", CommandOption::List},
        {"/LIST", CommandOption::List},        {"-List", CommandOption::List},
        {"--install", CommandOption::Install}, {"/INSTALL", CommandOption::Install},
        {"-install", CommandOption::Install},  {"--scan", CommandOption::Scan},
        {"/SCAN", CommandOption::Scan},        {"--dry-run", CommandOption::DryRun},
        {"/Dry-Run", CommandOption::DryRun},
        // Not options: names, other switches, near misses.
        {"help", std::nullopt},                {"list", std::nullopt},
        {"---help", std::nullopt},             {"//help", std::nullopt},
        {"--?", std::nullopt},                 {"?", std::nullopt},
        {"/NO_CONFIRM", std::nullopt},         {"--lists", std::nullopt},
        {"/ help", std::nullopt},              {"--", std::nullopt},
        {"-", std::nullopt},                   {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OptionNamed(c.argument), c.option) << c.argument;
}

class HandleCommandLineTest : public ::testing::Test {
protected:
    // The command line run with these arguments; rows gets each outcome line.
    bool Handle(const std::vector<std::string>& args, const std::function<void()>& showSplash = {}) {
        return HandleCommandLine(
            engine, Parse(args),
            [this](const KillOutcome& outcome) {
                if (auto line = KillOutcomeLine(outcome)) rows.push_back(*line);
            },
            showSplash);
    }
    FakePlatform platform;
    ProcessEngine engine{EngineRolesFrom(platform)};
    std::vector<std::string> rows;
};

TEST_F(HandleCommandLineTest, WithoutNamesShowsTheSplashAndLetsTheWindowStart) {
    int splashes = 0;
    const auto showSplash = [&] { ++splashes; };
    EXPECT_FALSE(Handle({"/MINIMIZE"}, showSplash));
    EXPECT_EQ(splashes, 1);
    EXPECT_FALSE(Handle({"/NO_SPLASH"}, showSplash));
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(platform.opens, 0) << "no snapshot without names";
}

TEST_F(HandleCommandLineTest, KillsEveryExactMatchInCommandLineAndTableOrder) {
    platform.AddOnC(10, "worker.exe");
    platform.AddOnC(11, "Worker.exe");  // another case: another name
    platform.AddOnC(12, "other.exe");
    platform.AddOnC(13, "worker.exe");
    EXPECT_TRUE(Handle({"/NO_SPLASH", "other", "worker", "-MINIMIZE"}));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Process other.exe (Id: 12) Killed by Sending Message WM_CLOSE - Duration: 40 msec",
                        "Process worker.exe (Id: 10) Killed by Sending Message WM_CLOSE - Duration: 40 msec",
                        "Process worker.exe (Id: 13) Killed by Sending Message WM_CLOSE - Duration: 40 msec",
                    }));
    EXPECT_TRUE(platform.Process(11).alive);
}

TEST_F(HandleCommandLineTest, AllNamesShareOneGracePeriodAndAreReportedInTheirOrder) {
    // Table order differs from the command line's: the outcomes follow the names.
    platform.AddOnC(30, "other.exe").closesOnRequest = false;
    for (std::uint32_t id = 20; id < 25; ++id) platform.AddOnC(id, "stubborn.exe").closesOnRequest = false;
    platform.AddOnC(40, "polite.exe");
    const auto start = platform.now;
    EXPECT_TRUE(Handle({"stubborn", "polite", "other"}));
    // One grace period for every name, then one wait for the six terminated
    // ones to be gone.
    EXPECT_EQ(platform.waitAllSizes, (std::vector<std::size_t>{7, 6})) << "one batch for every name";
    EXPECT_EQ(platform.now - start, std::chrono::steady_clock::duration(std::chrono::milliseconds(1250)));
    std::vector<std::string> expected;
    for (std::uint32_t id = 20; id < 25; ++id)
        expected.push_back("Process stubborn.exe (Id: " + std::to_string(id) +
                           ") Killed using TerminateProcess Function - Duration: 1250 msec");
    expected.push_back("Process polite.exe (Id: 40) Killed by Sending Message WM_CLOSE - Duration: 40 msec");
    expected.push_back("Process other.exe (Id: 30) Killed using TerminateProcess Function - Duration: 1250 msec");
    EXPECT_EQ(rows, expected);
}

TEST_F(HandleCommandLineTest, NamesAreComparedWithTheirCase) {
    platform.AddOnC(10, "notepad.exe");
    EXPECT_TRUE(Handle({"NOTEPAD.EXE"}));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(platform.Process(10).alive);
}

TEST_F(HandleCommandLineTest, TheSameNameTwiceIsTriedTwice) {
    platform.AddOnC(10, "dup.exe");
    platform.AddOnC(11, "next.exe");
    // The second try comes after the first kill has ended, and its outcome
    // still stands in its place in the command line.
    EXPECT_TRUE(Handle({"dup", "dup.exe", "next"}));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Process dup.exe (Id: 10) Killed by Sending Message WM_CLOSE - Duration: 40 msec",
                        "Unable to Kill Process (Id: 10) - Reason: system text 87\r\n",
                        "Process next.exe (Id: 11) Killed by Sending Message WM_CLOSE - Duration: 40 msec",
                    }));
}

TEST_F(HandleCommandLineTest, KillsWithoutConfirmation) {
    FakeProcess& p = platform.AddOnC(10, "stubborn.exe");
    p.closesOnRequest = false;
    EXPECT_TRUE(Handle({"stubborn"}));
    EXPECT_FALSE(p.alive);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(HandleCommandLineTest, TheProgramsOwnNameLeavesItsOwnProcessAlone) {
    FakeProcess& self = platform.AddOnC(platform.ownId, "quietreaper.exe");
    EXPECT_TRUE(Handle({"quietreaper"}));
    EXPECT_TRUE(self.alive);
    EXPECT_EQ(rows, std::vector<std::string>{"Unable to Kill Process (Id: " + std::to_string(platform.ownId) +
                                             ") - Reason: Velmor Quietreaper does not kill its own process"});
}

}  // namespace
}  // namespace qr::test
