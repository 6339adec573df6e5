// The whole program from its command line: installation, kills by name with
// names that a shell would mangle, the event rows they leave, --list,
// --help, --version, and a start without names.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine_child_process.h"

namespace qr::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Exited0(const std::optional<int>& status) { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0; }

// The program run in a home of its own: settings key, data folder and
// database in a temporary folder, no display.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = home.path().string();
        env = EnvironmentWith({{"HOME", root},
                               {"XDG_CONFIG_HOME", root + "/config"},
                               {"XDG_DATA_HOME", root + "/data"},
                               {"PROGRAMDATA", root + "/programdata"},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""}});
        auto install = Run({"--install"});
        ASSERT_TRUE(Exited0(install->WaitForExit())) << install->err;
    }

    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& args) {
        return RunToEnd(QR_PROGRAM_PATH, args, env);
    }

    // A helper copied under a name of the test's choosing.
    std::unique_ptr<ChildProcess> StartAs(const std::string& helper, const std::string& name) {
        const fs::path copy = home.path() / "bin" / name;
        if (!fs::exists(copy)) {
            fs::create_directories(copy.parent_path());
            fs::copy_file(HelperPath(helper), copy);
        }
        auto child = std::make_unique<ChildProcess>(copy.string(), std::vector<std::string>{});
        EXPECT_TRUE(child->WaitForLine("ready")) << name;
        return child;
    }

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

TEST_F(ProgramRun, InstallationMakesTheKeyTheDataFolderAndDataDir) {
    const fs::path key = home.path() / "config" / "Velmor" / "Velmor Quietreaper" / "Parameters";
    const fs::path folder = home.path() / "programdata" / "Velmor Quietreaper";
    EXPECT_TRUE(fs::is_regular_file(key));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_regular_file(folder / "Quietreaper.sq3"));
    std::ifstream in(key);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find(folder.string()), std::string::npos) << content;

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

TEST_F(ProgramRun, ListPrintsOneTabSeparatedLinePerProcess) {
    const std::string name = "qr-list-" + std::to_string(getpid());
    auto child = StartAs("qr_helper_sleeper", name);
    auto run = Run({"--list"});
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;

    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const std::string expected = name + "\t" + std::to_string(child->pid()) + "\t" +
                                 (sizeof(void*) == 8 ? "64 Bits" : "32 Bits") + "\t" + account->pw_name + "\t" +
                                 (home.path() / "bin" / name).string();
    const auto lines = Lines(run->out);
    const bool listed = std::find(lines.begin(), lines.end(), expected) != lines.end();
    EXPECT_TRUE(listed) << expected << "\n" << run->out;
    for (const auto& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    EXPECT_TRUE(child->Running()) << "listing kills nothing";
    EXPECT_TRUE(EventRows().empty()) << "listing writes no event";
}

TEST_F(ProgramRun, HelpAndVersionPrintAndEnd) {
    auto version = Run({"--version"});
    EXPECT_TRUE(Exited0(version->WaitForExit()));
    EXPECT_EQ(version->out, "Velmor Quietreaper 4.3\n");

    auto help = Run({"--help"});
    EXPECT_TRUE(Exited0(help->WaitForExit()));
    EXPECT_EQ(help->out.rfind("Usage: quietreaper", 0), 0u) << help->out;
    EXPECT_NE(help->out.find("--list"), std::string::npos);
    EXPECT_TRUE(EventRows().empty());
}

TEST_F(ProgramRun, WithoutNamesAndWithoutADisplayTheProgramSaysSoAndEnds) {
    auto run = Run({"/NO_SPLASH", "-MINIMIZE"});
    const auto status = run->WaitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status)) << "it ends by itself";
    EXPECT_NE(run->err, "");
    EXPECT_EQ(run->out, "");
    EXPECT_EQ(EventRows(),
              (std::vector<std::string>{"Velmor Quietreaper EventLog Start", "Velmor Quietreaper EventLog End"}));
}

}  // namespace
}  // namespace qr::test
