// The windowed start of the real program without a display: it says so and
// ends with a failure status, while the command-line kill still works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <signal.h>

#include <sqlite3.h>
#include <wx/app.h>
#include <wx/utils.h>

#include "settings/settings_store.h"
#include "frame/window_placement.h"
#include "platform/platform.h"
#include "child_process.h"
#include "shared/loopback_http_server.h"
#include "update/update_check.h"
#include "version.h"

namespace qr::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FrameStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(QR_PROGRAM_PATH)) << "the program is built by the quietreaper target";
        folder_ = std::filesystem::temp_directory_path() / ("qr_frame_start_" + std::to_string(wxGetProcessId()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Runs the program with no display (or the one named) and a private
    // settings and data folder.
    int RunWithoutDisplay(const std::string& arguments, const std::string& display = {}) {
        const std::string displayVariable = display.empty() ? "" : "DISPLAY='" + display + "' ";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + displayVariable + "XDG_CONFIG_HOME='" +
                                    (folder_ / "config").string() + "' PROGRAMDATA='" + (folder_ / "data").string() +
                                    "' QR_POLKIT_ACTIONS_DIR='" + (folder_ / "config").string() +
                                    "' timeout 60 '" QR_PROGRAM_PATH "' " + arguments + " >'" +
                                    (folder_ / "out.txt").string() + "' 2>'" + (folder_ / "err.txt").string() +
                                    "' </dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The events in the database of this test's data folder, oldest first.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        const std::string path = (folder_ / "data" / "Velmor Quietreaper" / "Quietreaper.sq3").string();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT Quietreaper_Event FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId",
                                   -1, &select, nullptr) == SQLITE_OK) {
                while (sqlite3_step(select) == SQLITE_ROW)
                    events.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        return events;
    }
    std::filesystem::path folder_;
};

TEST_F(FrameStartUpTest, WithoutDisplayTheWindowedRunFailsWithAMessage) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    const int status = RunWithoutDisplay("");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 124) << "the program waited instead of ending";
    EXPECT_NE(ReadFile(folder_ / "err.txt").find("no display"), std::string::npos) << ReadFile(folder_ / "err.txt");

    // A display that cannot be opened ends the same way.
    const int unreachable = RunWithoutDisplay("", ":31999");
    EXPECT_NE(unreachable, 0);
    EXPECT_NE(unreachable, 124);
    EXPECT_NE(ReadFile(folder_ / "err.txt").find("the display cannot be opened"), std::string::npos)
        << ReadFile(folder_ / "err.txt");

    // Names on the command line still run without any window.
    EXPECT_EQ(RunWithoutDisplay("qr_no_such_process_name"), 0) << ReadFile(folder_ / "err.txt");
}

// Ends a started program that a failed check left running.
struct ProcessGuard {
    platform::ControlledProcessPtr handle;
    ~ProcessGuard() {
        if (handle && handle->waitForExit(std::chrono::milliseconds(0)) != platform::WaitOutcome::Exited) {
            static_cast<void>(handle->terminate());
            handle->waitForExit(std::chrono::seconds(5));
        }
    }
};

// The main window's titles; the toolkit's helper windows carry only the
// program's name and class ("quietreaper": ("quietreaper" "Quietreaper")).
constexpr const char* kMainWindowTitles = "Quietreaper|" QR_PRODUCT_TITLE " - Explore and Kill Windows Processes";

class WindowedRunTest : public FrameStartUpTest {
protected:
    // Starts the program on this test's display with the private folders.
    void Start() {
        ASSERT_TRUE(wxGetEnv("DISPLAY", &display_));
        wxExecuteEnv environment;
        wxGetEnvMap(&environment.env);
        environment.env["XDG_CONFIG_HOME"] = (folder_ / "config").string();
        environment.env["PROGRAMDATA"] = (folder_ / "data").string();
        // The start-up update check never leaves the machine: the maker's
        // host goes to a proxy that refuses, a host on 127.0.0.1 is asked directly.
        environment.env["http_proxy"] = "http://127.0.0.1:" + std::to_string(refusingProxy_.port());
        environment.env["no_proxy"] = "127.0.0.1";
        for (const char* name : {"HTTP_PROXY", "all_proxy", "ALL_PROXY", "NO_PROXY"}) environment.env.erase(name);
        const char* const command[] = {QR_PROGRAM_PATH, nullptr};
        const long started = wxExecute(command, wxEXEC_ASYNC, nullptr, &environment);
        ASSERT_GT(started, 0);
        auto opened = system_->roles().control.openForControl(static_cast<std::uint32_t>(started));
        ASSERT_TRUE(opened.ok()) << opened.error().text;
        guard_.handle = std::move(opened.value());
    }

    // Waits (at most 30 s) until a window with one of the titles (an
    // extended regular expression) stands on the display, or with shown
    // false until none does.
    void WaitForWindow(const std::string& titles, bool shown = true) {
        const std::string findWindow = "xwininfo -display '" + display_.utf8_string() +
                                       "' -root -tree 2>/dev/null | grep -q -E '\"(" + titles + ")\": '";
        for (int i = 0; i < 300; ++i) {
            ASSERT_NE(guard_.handle->waitForExit(std::chrono::milliseconds(100)), platform::WaitOutcome::Exited)
                << ReadFile(folder_ / "err.txt");
            if ((std::system(findWindow.c_str()) == 0) == shown) return;
        }
        FAIL() << (shown ? "no window titled " : "still a window titled ") << titles;
    }

    // Waits (at most 30 s) until the dialog titled title is on screen. The
    // dialog's window stands on the display from when it is made, before it
    // shows and turns modal; a close request that comes in between reaches
    // the main window as it would for a person who closed it first.
    void WaitForModalDialog(const std::string& title) {
        ASSERT_NO_FATAL_FAILURE(WaitForWindow(title));
        const std::string viewable = "xwininfo -display '" + display_.utf8_string() + "' -name '" + title +
                                     "' 2>/dev/null | grep -q 'Map State: IsViewable'";
        for (int i = 0; i < 300; ++i) {
            ASSERT_NE(guard_.handle->waitForExit(std::chrono::milliseconds(100)), platform::WaitOutcome::Exited)
                << ReadFile(folder_ / "err.txt");
            if (std::system(viewable.c_str()) == 0) return;
        }
        FAIL() << "the dialog " << title << " never showed";
    }

    // Asks the program's windows to close, as their close boxes do, and
    // returns its exit status once it has ended (at most 30 s).
    std::uint32_t CloseAndWait() {
        guard_.handle->requestClose();
        return WaitForEnd();
    }
    // Sends the end request a service manager or shut-down sends.
    std::uint32_t TerminateAndWait() {
        ::kill(static_cast<pid_t>(guard_.handle->id()), SIGTERM);
        return WaitForEnd();
    }
    std::uint32_t WaitForEnd() {
        EXPECT_EQ(guard_.handle->waitForExit(std::chrono::seconds(30)), platform::WaitOutcome::Exited);
        auto status = guard_.handle->exitState();
        wxTheApp->Yield(true);  // lets the toolkit collect the ended child
        return status.ok() && !status->running ? status->code.value_or(999u) : 999u;
    }

    // The settings of the program's private folder, read or written in f.
    template <typename F>
    auto WithProgramSettings(F f) {
        const ScopedEnvironment config({{"XDG_CONFIG_HOME", (folder_ / "config").string()}});
        SettingsStore settings(system_->roles().settingsKey);
        return f(settings);
    }
    std::optional<std::uint32_t> StoredDword(const char* name) {
        return WithProgramSettings([&](SettingsStore& settings) -> std::optional<std::uint32_t> {
            std::uint32_t value = 0;
            if (!settings.ReadDword(name, value)) return std::nullopt;
            return value;
        });
    }
    void UseWebHost(const LoopbackHttpServer& server) {
        const int error = WithProgramSettings([&](SettingsStore& settings) {
            return settings.WriteString("WebHost", "127.0.0.1:" + std::to_string(server.port()), platform::ValueKind::Text).error;
        });
        ASSERT_EQ(error, 0);
    }

    std::unique_ptr<platform::SystemPlatform> system_ = platform::CreateSystemPlatform();
    wxString display_;
    RefusingPort refusingProxy_;
    ProcessGuard guard_;
};

TEST_F(WindowedRunTest, ShowsItsWindowAndEndsCleanlyWhenClosed) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    EXPECT_EQ(CloseAndWait(), 0u);

    const std::vector<std::string> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "Velmor Quietreaper EventLog Start");
    EXPECT_EQ(events[1], "Velmor Quietreaper EventLog End");

    // The close stored the placement of the window.
    std::string placement;
    const int read = WithProgramSettings(
        [&](SettingsStore& settings) { return settings.ReadString("WindowPlacement", placement).error; });
    ASSERT_EQ(read, 0);
    EXPECT_TRUE(ParseWindowPlacement(placement).has_value()) << placement;
}

// The window comes up without the browser engine: its library (and the
// engine's hundred libraries under it) is loaded when a page first shows
// a browser, which the first page never does.
TEST_F(WindowedRunTest, TheWindowStartsWithoutTheBrowserEngine) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    const auto id = static_cast<std::uint32_t>(guard_.handle->id());
    bool sawWindowLibrary = false;
    // Through the first refresh of the list and the details page it selects.
    for (int look = 0; look < 10; ++look) {
        wxMilliSleep(100);
        const auto modules = system_->roles().details.readModules(id);
        ASSERT_TRUE(modules.ok()) << modules.error();
        for (const platform::ModuleEntry& module : modules.value()) {
            sawWindowLibrary = sawWindowLibrary || module.path.find("libquietreaper_ui.so") != std::string::npos;
            EXPECT_EQ(module.path.find("webkit"), std::string::npos) << module.path;
            EXPECT_EQ(module.path.find("libquietreaper_web.so"), std::string::npos) << module.path;
            EXPECT_EQ(module.path.find("webview"), std::string::npos) << module.path;
        }
        if (HasFailure()) break;
    }
    EXPECT_TRUE(sawWindowLibrary) << "the modules read are not the window's";
    EXPECT_EQ(CloseAndWait(), 0u);
}

TEST_F(WindowedRunTest, TheStartUpCheckRunsBesideTheWindowAndOpensTheDialogForANewRelease) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    std::string body = "MAJOR_VERSION:4;MINOR_VERSION:3;";
    LoopbackHttpServer server([&](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", body)}; });
    ASSERT_NO_FATAL_FAILURE(UseWebHost(server));

    // The same release: the check is made, nothing is shown, the time is kept.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    EXPECT_EQ(CloseAndWait(), 0u);
    const auto checked = StoredDword(kLastCheckTimeSetting);
    ASSERT_TRUE(checked.has_value());

    // A week later a newer release is published: the dialog opens; closed
    // with its close box it stores the box unticked.
    ASSERT_EQ(WithProgramSettings([&](SettingsStore& settings) {
                  return settings.WriteDword(kLastCheckTimeSetting, *checked - 604800, platform::ValueKind::Number).error;
              }), 0);
    body = "MAJOR_VERSION:4;MINOR_VERSION:4;DOWNLOAD_URL:http://127.0.0.1/download;";
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForModalDialog("Check for Quietreaper on Velmor Web Site"));
    EXPECT_TRUE(server.waitForRequests(3, std::chrono::seconds(30))) << "the start-up check and the dialog's own";
    // While the dialog is open only the dialog answers a close request.
    guard_.handle->requestClose();
    ASSERT_NO_FATAL_FAILURE(WaitForWindow("Check for Quietreaper on Velmor Web Site", false));
    EXPECT_EQ(CloseAndWait(), 0u);
    EXPECT_EQ(StoredDword(kNoUpdateCheckSetting), 0u);

    // Switched off: the next start asks nobody.
    ASSERT_EQ(WithProgramSettings([&](SettingsStore& settings) {
                  if (const auto time = settings.WriteDword(kLastCheckTimeSetting, 0, platform::ValueKind::Number); !time)
                      return time.error;
                  return settings.WriteDword(kNoUpdateCheckSetting, 1, platform::ValueKind::Number).error;
              }), 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    EXPECT_EQ(CloseAndWait(), 0u);
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(StoredDword(kLastCheckTimeSetting), 0u);
}

TEST_F(WindowedRunTest, AnEndRequestEndsTheRunWithItsEndRowAlsoFromAnOpenDialog) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    EXPECT_EQ(TerminateAndWait(), 0u) << ReadFile(folder_ / "err.txt");
    EXPECT_EQ(Events(), (std::vector<std::string>{"Velmor Quietreaper EventLog Start", "Velmor Quietreaper EventLog End"}));

    // A modal dialog (the update dialog for a newer release) is cancelled
    // first, then the main window goes.
    LoopbackHttpServer server([](const std::string&) {
        return ScriptedReply{HttpAnswer(200, "OK", "MAJOR_VERSION:4;MINOR_VERSION:4;")};
    });
    ASSERT_NO_FATAL_FAILURE(UseWebHost(server));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForModalDialog("Check for Quietreaper on Velmor Web Site"));
    EXPECT_EQ(TerminateAndWait(), 0u) << ReadFile(folder_ / "err.txt");
    const std::vector<std::string> events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], "Velmor Quietreaper EventLog End");
}

TEST_F(WindowedRunTest, ClosingWhileScanningEndsTheScanBeforeTheRun) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    // A data set that starts by itself, hourly, naming nothing that runs.
    const std::string path = (folder_ / "data" / "Velmor Quietreaper" / "Quietreaper.sq3").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const char* inserts[] = {
        "INSERT INTO Quietreaper_ScanKill(Quietreaper_SKName, Quietreaper_SKFreq, Quietreaper_SKType) VALUES(?, 3600, 1)",
        "INSERT INTO Quietreaper_SKProc(Quietreaper_SKId, Quietreaper_SKProcName) VALUES(last_insert_rowid(), ?)"};
    const char* values[] = {"Closing Time", "qr-closing-nothing-runs-by-this-name"};
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, inserts[i], -1, &insert, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(insert, 1, values[i], -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
    ASSERT_EQ(WithProgramSettings([](SettingsStore& settings) {
                  return settings.WriteString("ScanKillAutoStartName", "Closing Time", platform::ValueKind::ExpandableText).error;
              }), 0);

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    auto scanning = [&] {
        const std::vector<std::string> events = Events();
        return std::find(events.begin(), events.end(), "Velmor Quietreaper Scan and Kill Start") != events.end();
    };
    for (int i = 0; i < 300 && !scanning(); ++i) wxMilliSleep(100);
    ASSERT_TRUE(scanning()) << "the data set did not start scanning";
    EXPECT_EQ(CloseAndWait(), 0u);
    const std::vector<std::string> events = Events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[events.size() - 2], "Velmor Quietreaper Scan and Kill End");
    EXPECT_EQ(events.back(), "Velmor Quietreaper EventLog End");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Velmor Quietreaper Scan and Kill End"), 1);
}

TEST_F(WindowedRunTest, CancelledDatabaseDialogStillOpensTheMainWindow) {
    // Nothing installed: start-up asks for the database in a window before
    // the main window exists.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(" Location/Creation of Quietreaper Database"));
    guard_.handle->requestClose();  // the dialog's close box: Cancel
    ASSERT_NO_FATAL_FAILURE(WaitForWindow(kMainWindowTitles));
    EXPECT_EQ(CloseAndWait(), 0u);
    EXPECT_TRUE(Events().empty());  // no database: the events are lost
}

}  // namespace
}  // namespace qr::test
