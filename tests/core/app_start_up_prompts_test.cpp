// Where the program's questions go: the window library is opened for the
// first one that a window can show, at most once; without a display, a
// library or a toolkit they go to the console; after the main window has
// closed they go to the console again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/start_up_prompts.h"
#include "app/window_library.h"
#include "data/database.h"
#include "data/event_log_queue.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "fake_platform.h"
#include "platform/http_client.h"
#include "settings/settings_store.h"

namespace qr::test {
namespace {

class RecordingPrompts : public UserPrompts {
public:
    explicit RecordingPrompts(std::string name) : name_(std::move(name)) {}
    void ShowMessage(const std::string& text, MessageIcon) override { shown.push_back(name_ + ": " + text); }
    std::optional<std::string> AskDatabaseLocation() override { return name_; }
    std::vector<std::string> shown;

private:
    std::string name_;
};

// What the library's entry makes: a run whose prompts are the windows'.
class FakeRun : public WindowedRun {
public:
    UserPrompts& Prompts() override { return windows; }
    int RunMainWindow() override { return 7; }
    RecordingPrompts windows{"window"};
};

// The library's one export, steered by the test through this slot.
struct EntryScript {
    bool toolkitStarts = true;
    int calls = 0;
    FakeRun* made = nullptr;
};
EntryScript* script = nullptr;

WindowedRun* CreateRun(ProgramParts*, int*, char**) {
    ++script->calls;
    if (!script->toolkitStarts) return nullptr;
    script->made = new FakeRun;
    return script->made;
}

class FakeLibrary : public platform::ProgramLibrary {
public:
    explicit FakeLibrary(bool hasEntry) : hasEntry_(hasEntry) {}
    void* symbol(const std::string& name) override {
        return hasEntry_ && name == kCreateWindowedRunSymbol ? reinterpret_cast<void*>(&CreateRun) : nullptr;
    }

private:
    bool hasEntry_;
};

class LibraryPlatform : public FakePlatform {
public:
    bool display = true;
    bool libraryThere = true;
    bool libraryHasEntry = true;
    std::vector<std::string> opened;

    bool hasDisplay() override { return display; }
    platform::ProgramLibraryOpen openProgramLibrary(const std::string& name) override {
        opened.push_back(name);
        if (!libraryThere) return {nullptr, "lib" + name + ".so: cannot open shared object file"};
        return {std::make_unique<FakeLibrary>(libraryHasEntry), ""};
    }
};

class StartUpPromptsTest : public ::testing::Test {
protected:
    void SetUp() override { script = &entry; }
    void TearDown() override { script = nullptr; }

    WindowLibrary& Library() {
        if (!library) library = std::make_unique<WindowLibrary>(parts, argc, argv.data());
        return *library;
    }

    LibraryPlatform platform;
    SettingsStore settings{platform};
    AppState state;
    ProcessEngine engine{EngineRolesFrom(platform)};
    ScanKillEngine scan;
    RecordingPrompts console{"console"};
    Database database;
    EventLogQueue eventLog;
    std::unique_ptr<platform::HttpClient> http = platform::MakeHttpClient();
    ProgramParts parts{platform::RolesOf(platform), settings, state, engine, scan, database, eventLog, console, *http};
    EntryScript entry;
    std::string programName = "quietreaper";
    std::vector<char*> argv = {programName.data(), nullptr};
    int argc = 1;
    std::unique_ptr<WindowLibrary> library;
};

TEST_F(StartUpPromptsTest, TheFirstQuestionLoadsTheWindowsOnceAndLaterOnesUseThem) {
    StartUpPrompts prompts(Library(), console);
    EXPECT_TRUE(platform.opened.empty()) << "nothing is loaded before a question";
    prompts.ShowMessage("first", MessageIcon::Error);
    EXPECT_EQ(prompts.AskDatabaseLocation(), std::optional<std::string>("window"));
    prompts.ShowMessage("second", MessageIcon::Information);

    EXPECT_EQ(platform.opened, std::vector<std::string>{"quietreaper_ui"});
    EXPECT_EQ(entry.calls, 1);
    ASSERT_NE(entry.made, nullptr);
    EXPECT_EQ(entry.made->windows.shown, (std::vector<std::string>{"window: first", "window: second"}));
    EXPECT_TRUE(console.shown.empty());

    // The main window's run is the same one; after it the console answers.
    ASSERT_EQ(Library().Start(), entry.made);
    EXPECT_EQ(Library().Start()->RunMainWindow(), 7);
    Library().Finish();
    prompts.ShowMessage("after", MessageIcon::Error);
    EXPECT_EQ(console.shown, std::vector<std::string>{"console: after"});
    EXPECT_EQ(Library().Start(), nullptr);
    EXPECT_EQ(entry.calls, 1) << "the toolkit is not started again";
}

TEST_F(StartUpPromptsTest, WithoutWindowsEveryQuestionGoesToTheConsoleAndNothingIsRetried) {
    struct Case {
        const char* what;
        bool display, libraryThere, libraryHasEntry, toolkitStarts;
        std::size_t opens;
        int entryCalls;
        const char* reason;
    };
    const Case cases[] = {
        {"no display", false, true, true, true, 0, 0, "no display is available"},
        {"no library", true, false, true, true, 1, 0, "the window library cannot be loaded: libquietreaper_ui.so"},
        {"no entry", true, true, false, true, 1, 0, "the window library has no entry qr_create_windowed_run"},
        {"no toolkit", true, true, true, false, 1, 1, "the display cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library.reset();
        platform.opened.clear();
        console.shown.clear();
        entry = {};
        platform.display = c.display;
        platform.libraryThere = c.libraryThere;
        platform.libraryHasEntry = c.libraryHasEntry;
        entry.toolkitStarts = c.toolkitStarts;

        StartUpPrompts prompts(Library(), console);
        prompts.ShowMessage("one", MessageIcon::Error);
        EXPECT_EQ(prompts.AskDatabaseLocation(), std::optional<std::string>("console"));
        prompts.ShowMessage("two", MessageIcon::Error);
        EXPECT_EQ(console.shown, (std::vector<std::string>{"console: one", "console: two"}));
        EXPECT_EQ(platform.opened.size(), c.opens);
        EXPECT_EQ(entry.calls, c.entryCalls);
        EXPECT_EQ(Library().Start(), nullptr);
        EXPECT_EQ(Library().FailureReason().rfind(c.reason, 0), 0u) << Library().FailureReason();
    }
}

}  // namespace
}  // namespace qr::test
