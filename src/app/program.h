#pragma once
// The program's composition root: builds its parts once, in dependency
// order, and hands each part what it needs. Nothing else in the program
// makes a platform, a settings store, the run's values, an engine, the
// database, the event log or the prompts.

#include <functional>
#include <iosfwd>
#include <memory>

#include "app/app_state.h"
#include "app/program_parts.h"
#include "app/start_up_prompts.h"
#include "app/window_library.h"
#include "data/database.h"
#include "data/event_log_queue.h"
#include "data/user_prompts.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "platform/desktop_notifier.h"
#include "platform/file_facts.h"
#include "platform/process_names.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "settings/settings_store.h"

namespace qr {

class Program {
public:
    // argc and argv are main's; they must outlive the program object.
    // platform gives the system's roles; it must outlive the program object.
    Program(const platform::PlatformRoles& platform, int& argc, char** argv, std::ostream& out, std::ostream& err);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the command line; returns the exit status.
    int Run();

    // A program without windows of its own (the console program) hands a
    // start of the main window to start, with the run's arguments, instead
    // of showing it; start returns the exit status.
    void HandWindowedStartTo(std::function<int(int, char**)> start) { windowedStart_ = std::move(start); }

private:
    // The main window until it closes, loading the window library for it.
    int RunWindowed();

    platform::PlatformRoles platform_;
    // Before the engine, which scans with it.
    std::unique_ptr<platform::ProcessNames> processNames_;
    int& argc_;
    char** argv_;
    std::ostream& out_;
    std::ostream& err_;
    SettingsStore settings_;
    AppState state_;
    ConsolePrompts console_;
    ProcessEngine engine_;
    ScanKillEngine scan_;
    Database database_;
    EventLogQueue eventLog_;
    std::unique_ptr<platform::HttpClient> http_;
    // Null where the system has no notification service without a window.
    std::unique_ptr<platform::DesktopNotifier> notifier_;
    std::unique_ptr<platform::FileFactsReader> fileFacts_;
    ProgramParts parts_;
    WindowLibrary windows_;
    StartUpPrompts prompts_;
    std::function<int(int, char**)> windowedStart_;
};

}  // namespace qr
