// The window library is loaded only to show a window: the command-line
// runs, with a display named in the environment, never map the toolkit,
// while a start without names does load it (and ends cleanly when the
// display cannot be opened). The dynamic loader's own trace tells which
// libraries a run loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_child_process.h"

namespace qr::test {
namespace {

// A display name no X server answers: its socket does not exist.
constexpr const char* kUnansweredDisplay = ":65010";

class WindowLibraryRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X65010")) << "an X server uses the test's display name";
        const std::string root = home.path().string();
        const std::map<std::string, std::string> base = {{"HOME", root},
                                                         {"XDG_CONFIG_HOME", root + "/config"},
                                                         {"XDG_DATA_HOME", root + "/data"},
                                                         {"PROGRAMDATA", root + "/programdata"},
                                                         {"QR_POLKIT_ACTIONS_DIR", root + "/polkit"},
                                                         {"WAYLAND_DISPLAY", ""}};
        fs::create_directories(home.path() / "polkit");
        std::map<std::string, std::string> install = base;
        install["DISPLAY"] = "";
        auto installed = RunToEnd(QR_PROGRAM_PATH, {"--install"}, EnvironmentWith(install));
        ASSERT_TRUE(Exited(installed->WaitForExit(), 0)) << installed->err;
        std::map<std::string, std::string> traced = base;
        traced["DISPLAY"] = kUnansweredDisplay;
        traced["LD_DEBUG"] = "libs";
        env = EnvironmentWith(traced);
    }

    static bool Exited(const std::optional<ExitStatus>& status, int code) { return ExitedWith(status, code); }
    // The loader's trace names every library it loaded, the C library first.
    static void ExpectTraced(const ChildProcess& run) {
        ASSERT_NE(run.err.find("libc.so"), std::string::npos) << "no loader trace:\n" << run.err;
    }
    static bool LoadedToolkit(const ChildProcess& run) {
        return run.err.find("libwx_") != std::string::npos || run.err.find("libquietreaper_ui") != std::string::npos;
    }

    ScratchFolder home;
    std::vector<std::string> env;
};

TEST_F(WindowLibraryRun, CommandLineRunsNeverLoadTheToolkit) {
    const std::vector<std::vector<std::string>> commands = {
        {"--help"}, {"--version"}, {"--list"}, {"--install"}, {"/NO_SPLASH", "qr-no-process-of-this-name"}};
    for (const auto& args : commands) {
        auto run = RunToEnd(QR_PROGRAM_PATH, args, env);
        EXPECT_TRUE(Exited(run->WaitForExit(), 0)) << args[0] << "\n" << run->err;
        ExpectTraced(*run);
        EXPECT_FALSE(LoadedToolkit(*run)) << args[0] << " loaded the window library";
    }
}

TEST_F(WindowLibraryRun, KillByNameLoadsNoToolkit) {
    const std::string name = "qr-unwindowed-" + std::to_string(OwnProcessId());
    const fs::path copy = home.path() / "bin" / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(HelperPath("qr_helper_sleeper"), copy);
    ChildProcess helper(copy.string(), {});
    ASSERT_TRUE(helper.WaitForLine("ready"));

    auto run = RunToEnd(QR_PROGRAM_PATH, {name}, env);
    EXPECT_TRUE(Exited(run->WaitForExit(), 0)) << run->err;
    ExpectTraced(*run);
    EXPECT_FALSE(LoadedToolkit(*run));
    EXPECT_NE(run->out.find("Process " + name + " (Id: " + std::to_string(helper.pid()) + ")"), std::string::npos)
        << run->out;
    EXPECT_TRUE(helper.WaitForExit().has_value()) << "the helper was not killed";
}

TEST_F(WindowLibraryRun, AStartWithoutNamesLoadsTheWindowsAndEndsWhenTheDisplayIsMissing) {
    auto run = RunToEnd(QR_PROGRAM_PATH, {"/NO_SPLASH"}, env);
    EXPECT_TRUE(Exited(run->WaitForExit(), 2)) << run->err;
    EXPECT_TRUE(LoadedToolkit(*run)) << "the windowed start did not load the window library";
    EXPECT_NE(run->err.find("Velmor Quietreaper: the display cannot be opened; the main window cannot be shown."),
              std::string::npos)
        << run->err;
}

}  // namespace
}  // namespace qr::test
