#include "app/command_line_run.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/cmd_line_info.h"
#include "app/handle_command_line.h"
#include "settings/settings_store.h"
#include "app/system_description.h"
#include "data/event_log_queue.h"
#include "engine/bitness_text.h"
#include "engine/kill_outcome_text.h"
#include "format/control_escape.h"

namespace qr {
namespace {

constexpr const char* kStartEvent = "Velmor Quietreaper EventLog Start";
constexpr const char* kEndEvent = "Velmor Quietreaper EventLog End";
constexpr const char* kDataFolderName = "Velmor Quietreaper";

// Each kill outcome goes to the event log as it is and, for the person at
// the terminal, to standard output as the same line with its control
// characters escaped, so a name cannot forge a line. Output that cannot be
// written any more (a closed pipe) ends the printing, never the kills or
// the event rows.
class CommandLineReporter {
public:
    CommandLineReporter(std::ostream& out, const std::function<bool(const std::string&)>& eventLog)
        : out_(out), eventLog_(eventLog) {}
    void operator()(const KillOutcome& outcome) {
        const auto line = KillOutcomeLine(outcome);
        if (!line) return;
        if (printing_) {
            WriteEscapedLine(out_, *line);
            out_ << std::flush;
            printing_ = static_cast<bool>(out_);
        }
        if (eventLog_) eventLog_(*line);
    }

private:
    std::ostream& out_;
    const std::function<bool(const std::string&)>& eventLog_;
    bool printing_ = true;
};

void PrintHelp(std::ostream& out) {
    out << "Usage: quietreaper [/NO_CONFIRM] [/NO_SPLASH] [/MINIMIZE] [name ...]\n"
           "       quietreaper --scan DATASET [--dry-run]\n"
           "       quietreaper --list | --install | --help | --version\n"
           "\n"
           "With process names, kills every running process of each name (names are\n"
           "compared exactly, with their case), prints each outcome and ends.\n"
           "Without names, starts the main window.\n"
           "\n"
           "  /NO_CONFIRM  kills from the process list are not confirmed\n"
           "  /NO_SPLASH   no splash screen at start\n"
           "  /MINIMIZE    start hidden in the notification area\n"
           "  --scan DATASET\n"
           "               scan and kill with the stored data set DATASET without a\n"
           "               window: every process of a listed name is killed at the\n"
           "               data set's frequency, each line is printed, and the run\n"
           "               ends on SIGTERM or SIGINT once the pass that runs is done;\n"
           "               exit status 2 when no data set of that name is stored\n"
           "  --dry-run    with --scan: print, as --list does, each running process\n"
           "               a pass would kill now, and end without killing\n"
           "  --list       print name, id, bitness, owner and path of every process,\n"
           "               one line each, tab-separated; a tab, line break or\n"
           "               backslash inside a field is written as \\t, \\n or \\\\,\n"
           "               any other control character as \\xNN\n"
           "  --install    create the settings key, the data folder and the database\n"
           "               when missing, and record the data folder as DataDir\n"
           "  --help       print this text\n"
           "  --version    print the version\n"
           "Switches start with / or - and, like the options above, are matched in\n"
           "any case.\n";
}

void PrintVersion(std::ostream& out) {
    out << "Velmor Quietreaper " << QR_VERSION_MAJOR << '.' << QR_VERSION_MINOR << '\n';
}

int ListProcesses(CommandLineServices& services) {
    DescribeSystem(services.facts, services.state, services.showMessage);
    ProcessEngine& engine = services.engine;
    engine.TakeSnapshot(true);
    // A reader that has gone (output piped into head) ends the listing.
    for (int i = 0; i < engine.table().count && services.out; ++i)
        services.out << ListLine(engine.table()[i], services.state.osIs64Bit) << '\n';
    services.out << std::flush;
    return services.out ? 0 : 1;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The long options are matched in any case, as the switches are.
int OptionIndex(int argc, char** argv, std::string_view option) {
    for (int i = 1; i < argc; ++i)
        if (SameIgnoringCase(argv[i], option)) return i;
    return -1;
}

bool HasOption(int argc, char** argv, std::string_view option) { return OptionIndex(argc, argv, option) >= 0; }

bool WriteEvent(CommandLineServices& services, const std::string& text) {
    return services.eventLogWriter && services.eventLogWriter(text);
}

// The event log's failure and recovery lines of a run without a window,
// kept as they come (from the queue's thread) and printed at the end.
class EventLogStateLines {
public:
    void Collect(const EventLogWriteState& state) {
        std::lock_guard lock(mutex_);
        lines_.push_back(EventLogStateText(state));
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::move(lines_);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

void WatchEventLog(CommandLineServices& services, EventLogStateLines& lines) {
    if (services.eventLog == nullptr) return;
    services.eventLog->SetStateCallback([&lines](const EventLogWriteState& state) { lines.Collect(state); });
}

// Waits for the event log, then tells what went wrong with it and names
// every event that could not be stored.
void FinishEventLog(CommandLineServices& services, EventLogStateLines& lines) {
    if (services.eventLog == nullptr) return;
    const EventLogFlush flush = services.eventLog->Flush(services.eventLogFlushLimit);
    services.eventLog->SetStateCallback(nullptr);
    for (const std::string& line : lines.Take()) WriteEscapedLine(services.err, line);
    for (const LoggedEvent& event : flush.unstored)
        WriteEscapedLine(services.err, "Event not stored (" + event.date + ' ' + event.time + "): " + event.text);
    if (flush.notKept > 0) services.err << flush.notKept << " more events not stored\n";
    services.err << std::flush;
}

// --dry-run anywhere but in the place of the data set's name, which may be
// any text.
bool IsDryRun(int argc, char** argv, int scanAt) {
    for (int i = 1; i < argc; ++i)
        if (i != scanAt + 1 && SameIgnoringCase(argv[i], "--dry-run")) return true;
    return false;
}

// --scan NAME: the start and end rows of every run around the headless scan.
int RunScanCommand(int argc, char** argv, CommandLineServices& services) {
    const int at = OptionIndex(argc, argv, "--scan");
    if (at + 1 >= argc || std::string_view(argv[at + 1]).empty()) {
        services.err << "Velmor Quietreaper: --scan needs the name of a stored scan-and-kill data set\n";
        return 2;
    }
    const auto& locate = services.locateDatabaseOnConsole ? services.locateDatabaseOnConsole : services.locateDatabase;
    if (IsDryRun(argc, argv, at)) {
        // A look that changes nothing, as --list: no event rows.
        if (locate) locate();
        DescribeSystem(services.facts, services.state, services.showMessage);
        return services.runScanDryRun ? services.runScanDryRun(argv[at + 1], services.state.osIs64Bit) : 2;
    }
    EventLogStateLines eventLogLines;
    WatchEventLog(services, eventLogLines);
    if (locate) locate();
    WriteEvent(services, kStartEvent);
    const int status = services.runScan ? services.runScan(argv[at + 1]) : 2;
    WriteEvent(services, kEndEvent);
    FinishEventLog(services, eventLogLines);
    return status;
}

int RunStartUp(int argc, char** argv, CommandLineServices& services) {
    CQuietreaperCmdLineInfo info(services.files.executableSuffix());
    info.ParseCommandLine(argc, argv);
    AppState& app = services.state;
    app.confirmKills = info.confirm;
    app.noSplash = info.noSplash;
    app.startMinimized = info.minimize;

    // Without a database start-up goes on; its events are named at the end.
    EventLogStateLines eventLogLines;
    WatchEventLog(services, eventLogLines);
    if (services.locateDatabase) services.locateDatabase();
    WriteEvent(services, kStartEvent);
    DescribeSystem(services.facts, app, services.showMessage);

    ProcessEngine& engine = services.engine;
    CommandLineReporter reporter(services.out, services.eventLogWriter);
    if (HandleCommandLine(engine, info, std::ref(reporter), services.showSplash)) {
        WriteEvent(services, kEndEvent);
        FinishEventLog(services, eventLogLines);
        return 0;
    }

    const int status = services.runInteractive ? services.runInteractive(argc, argv) : 0;
    WriteEvent(services, kEndEvent);
    FinishEventLog(services, eventLogLines);
    return status;
}

}  // namespace

std::string ListLine(const ProcessEntry& entry, bool osIs64Bit) {
    std::string line;
    AppendControlEscaped(line, entry.name);
    line += '\t';
    line += std::to_string(entry.processId);
    line += '\t';
    line += BitnessText(osIs64Bit, entry.isWow64);
    line += '\t';
    AppendControlEscaped(line, entry.owner);
    line += '\t';
    AppendControlEscaped(line, entry.path);
    return line;
}

int InstallProgram(CommandLineServices& services) {
    platform::FileSystem& files = services.files;
    platform::SystemFacts& facts = services.facts;
    // Creating the key keeps an existing one and its values.
    if (auto made = services.settingsKey.createSettingsKey(kSettingsKey); !made) {
        WriteEscapedLine(services.err, "Unable to create the settings key: " + facts.errorText(made.error));
        return 1;
    }

    const std::string programData = files.programDataFolder();
    if (programData.empty()) {
        services.err << "Unable to find the program data folder\n";
        return 1;
    }
    const std::string folder = programData + files.pathSeparator() + kDataFolderName;
    if (!files.fileExists(folder)) {
        if (auto made = files.createFolder(folder); !made) {
            WriteEscapedLine(services.err,
                             "Unable to create the data folder " + folder + ": " + facts.errorText(made.error));
            return 1;
        }
    }
    if (auto written = services.settings.WriteString("DataDir", folder, platform::ValueKind::ExpandableText); !written) {
        WriteEscapedLine(services.err, "Unable to write DataDir: " + facts.errorText(written.error));
        return 1;
    }
    if (auto registered = services.desktop.installElevationPolicy(files.ownExecutablePath()); !registered) {
        // The program runs without it; only the elevated relaunch keeps no display.
        WriteEscapedLine(services.err,
                         "Unable to register the program for elevation: " + facts.errorText(registered.error));
    }
    if (services.installDatabase && !services.installDatabase(folder)) {
        WriteEscapedLine(services.err, "Unable to create the database in " + folder);
        return 1;
    }
    WriteEscapedLine(services.out, "Velmor Quietreaper installed; data folder " + folder);
    return 0;
}

int RunCommandLine(int argc, char** argv, CommandLineServices& services) {
    if (HasOption(argc, argv, "--help")) {
        PrintHelp(services.out);
        return 0;
    }
    if (HasOption(argc, argv, "--version")) {
        PrintVersion(services.out);
        return 0;
    }
    if (HasOption(argc, argv, "--list")) return ListProcesses(services);
    if (HasOption(argc, argv, "--install")) return InstallProgram(services);
    if (HasOption(argc, argv, "--scan")) return RunScanCommand(argc, argv, services);
    return RunStartUp(argc, argv, services);
}

}  // namespace qr
