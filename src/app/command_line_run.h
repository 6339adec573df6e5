#pragma once
// The program's start: the informational options, the installation step,
// and the start-up order that either kills the named processes and ends or
// hands over to the windowed run.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "engine/process_engine.h"
#include "platform/platform.h"
#include "settings/settings_store.h"

namespace qr {

class EventLogQueue;

// How long the end of a run waits for the event log to be written.
inline constexpr std::chrono::seconds kEventLogFlushLimit{10};

// What the start-up calls out to; main wires the real ones, tests their own.
struct CommandLineServices {
    // The platform roles start-up and installation use.
    platform::SystemFacts& facts;
    platform::FileSystem& files;
    platform::SettingsKey& settingsKey;
    platform::Desktop& desktop;
    SettingsStore& settings;
    AppState& state;
    ProcessEngine& engine;
    std::ostream& out;
    std::ostream& err;
    std::function<bool()> locateDatabase;
    std::function<bool(const std::string&)> eventLogWriter;
    // Installation: creates the empty database in the data folder.
    std::function<bool(const std::string& folder)> installDatabase;
    std::function<int(int, char**)> runInteractive;
    // Set where the main window is another program's to show: a start
    // without process names goes there at once (no start rows, no
    // database), and its status is the run's.
    std::function<int(int, char**)> handOverWindowedStart;
    // The headless scan of the stored data set of that name (--scan NAME);
    // returns the exit status.
    std::function<int(const std::string& name)> runScan;
    // What that scan would kill now, printed as --list lines (--scan NAME
    // --dry-run), given whether the system is 64-bit; the exit status.
    std::function<int(const std::string& name, bool osIs64Bit)> runScanDryRun;
    // The stored data set names, one a line (--list-datasets); the exit status.
    std::function<int()> listDataSets;
    // The headless scan of a data set file (--scan-file FILE); the exit status.
    std::function<int(const std::string& path)> runScanFile;
    // --export NAME [FILE] and --import FILE, once the database is located;
    // the exit status.
    std::function<int(const std::string& name, const std::optional<std::string>& file)> exportDataSet;
    std::function<int(const std::string& path)> importDataSet;
    // locateDatabase for the headless scan: it asks on the console, never
    // in a window. Empty: locateDatabase.
    std::function<bool()> locateDatabaseOnConsole;
    // Message boxes of start-up (standard error without a display).
    std::function<void(const std::string&)> showMessage;
    // Called before a run that ends by itself (kills by name, --list,
    // --install, --scan) prompts: from then on every message and question
    // goes to standard error, never to a window. Empty: nothing to change.
    std::function<void()> keepToConsole;
    // The splash screen; empty where there is none.
    std::function<void()> showSplash;
    // The queue behind eventLogWriter: waited for at the end of the run,
    // and every event it could not store is named on err.
    EventLogQueue* eventLog = nullptr;
    std::chrono::milliseconds eventLogFlushLimit = kEventLogFlushLimit;
};

// Runs the program for argv; returns its exit status.
int RunCommandLine(int argc, char** argv, CommandLineServices& services);

// The installation step: settings key, data folder, "DataDir", database.
// Returns 0 on success; failures are written to services.err.
int InstallProgram(CommandLineServices& services);

// One line of --list: name, id, bitness, owner, path, tab-separated; the
// control characters inside a field are escaped (format/control_escape.h).
std::string ListLine(const ProcessEntry& entry, bool osIs64Bit);

}  // namespace qr
