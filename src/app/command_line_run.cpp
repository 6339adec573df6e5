#include "app/command_line_run.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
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
#include "version.h"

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
    out << "Usage: quietreaper [/NO_CONFIRM] [/NO_SPLASH] [/MINIMIZE] [--tree] [--] [name ...]\n"
           "       quietreaper --scan DATASET [--dry-run] | --scan-file FILE\n"
           "       quietreaper --export DATASET [FILE] | --import FILE\n"
           "       quietreaper --list | --list-datasets | --install | --help | --version\n"
           "\n"
           "With process names, kills every running process of each name (names are\n"
           "compared exactly, with their case), prints each outcome and ends;\n"
           "up to 50 names, all killed together with one grace period. After --\n"
           "every argument is a name. Without names, starts the main window.\n"
           "\n"
           "  /NO_CONFIRM  kills from the process list are not confirmed\n"
           "  /NO_SPLASH   no splash screen at start\n"
           "  /MINIMIZE    start hidden in the notification area\n"
           "  --tree       with names: kill each named process together with every\n"
           "               process it started, and theirs, as they run at the kill\n"
           "  --scan DATASET\n"
           "               scan and kill with the stored data set DATASET without a\n"
           "               window: every process of a listed name is killed at the\n"
           "               data set's frequency, each line is printed, and the run\n"
           "               ends on SIGTERM or SIGINT once the pass that runs is done\n"
           "               (SIGHUP reads the data set again);\n"
           "               exit status 2 when no data set of that name is stored\n"
           "  --dry-run    with --scan: print, as --list does, each running process\n"
           "               a pass would kill now, and end without killing\n"
           "  --scan-file FILE\n"
           "               the same with the data set of a data set file, which\n"
           "               SIGHUP reads again; no stored data set is needed\n"
           "  --export DATASET [FILE]\n"
           "               write the stored data set DATASET as a data set file to\n"
           "               FILE, or to standard output\n"
           "  --import FILE\n"
           "               store the data set of a data set file, replacing one of\n"
           "               its name; a file with an error changes nothing\n"
           "  --list       print name, id, bitness, owner and path of every process,\n"
           "               one line each, tab-separated; a tab, line break or\n"
           "               backslash inside a field is written as \\t, \\n or \\\\,\n"
           "               any other control character as \\xNN\n"
           "  --list-datasets\n"
           "               print the name of every stored data set, one a line\n"
           "  --install    create the settings key, the data folder and the database\n"
           "               when missing, and record the data folder as DataDir\n"
           "  --help       print this text\n"
           "  --version    print the version\n"
           "Switches start with / or - and, like the options above, are matched in\n"
           "any case; each option may also start with / or - (/LIST, -version, /?).\n";
}

void PrintVersion(std::ostream& out) {
    out << QR_PRODUCT_TITLE << '\n';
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

// The arguments an option at i takes after it: a data set name or a file,
// which may be any text; --export's file only when one is given.
int OptionArguments(int i, int end, char** argv) {
    switch (*OptionNamed(argv[i])) {
        case CommandOption::Scan:
        case CommandOption::Import:
        case CommandOption::ScanFile: return 1;
        case CommandOption::Export:
            return i + 2 < end && !OptionNamed(argv[i + 2]) ? 2 : 1;
        default: return 0;
    }
}

// Where an option stands, or -1. Options are looked for before "--" only,
// and never in the place of an option's argument.
int OptionIndex(int argc, char** argv, CommandOption option) {
    const int end = EndOfSwitches(argc, argv);
    for (int i = 1; i < end; ++i) {
        const std::optional<CommandOption> named = OptionNamed(argv[i]);
        if (!named) continue;
        if (*named == option) return i;
        i += OptionArguments(i, end, argv);
    }
    return -1;
}

bool HasOption(int argc, char** argv, CommandOption option) { return OptionIndex(argc, argv, option) >= 0; }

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

// The start and end rows of every headless scan around it.
int RunScanBetweenRows(CommandLineServices& services, const std::function<int()>& run) {
    const auto& locate = services.locateDatabaseOnConsole ? services.locateDatabaseOnConsole : services.locateDatabase;
    EventLogStateLines eventLogLines;
    WatchEventLog(services, eventLogLines);
    if (locate) locate();
    WriteEvent(services, kStartEvent);
    const int status = run();
    WriteEvent(services, kEndEvent);
    FinishEventLog(services, eventLogLines);
    return status;
}

// --scan NAME: the stored data set.
int RunScanCommand(int argc, char** argv, CommandLineServices& services) {
    const int at = OptionIndex(argc, argv, CommandOption::Scan);
    if (at + 1 >= argc || std::string_view(argv[at + 1]).empty()) {
        services.err << "Velmor Quietreaper: --scan needs the name of a stored scan-and-kill data set\n";
        return 2;
    }
    const auto& locate = services.locateDatabaseOnConsole ? services.locateDatabaseOnConsole : services.locateDatabase;
    if (HasOption(argc, argv, CommandOption::DryRun)) {
        // A look that changes nothing, as --list: no event rows.
        if (locate) locate();
        DescribeSystem(services.facts, services.state, services.showMessage);
        return services.runScanDryRun ? services.runScanDryRun(argv[at + 1], services.state.osIs64Bit) : 2;
    }
    const std::string name = argv[at + 1];
    return RunScanBetweenRows(services, [&] { return services.runScan ? services.runScan(name) : 2; });
}

// --export NAME [FILE], --import FILE and --scan-file FILE; nothing when the
// command line names none of them.
std::optional<int> RunDataSetFileCommand(int argc, char** argv, CommandLineServices& services) {
    const int end = EndOfSwitches(argc, argv);
    const int exportAt = OptionIndex(argc, argv, CommandOption::Export);
    const int importAt = exportAt < 0 ? OptionIndex(argc, argv, CommandOption::Import) : -1;
    const int scanFileAt = exportAt < 0 && importAt < 0 ? OptionIndex(argc, argv, CommandOption::ScanFile) : -1;
    const int at = std::max({exportAt, importAt, scanFileAt});
    if (at < 0) return std::nullopt;
    if (at + 1 >= end || std::string_view(argv[at + 1]).empty()) {
        services.err << "Velmor Quietreaper: " << argv[at]
                     << (exportAt >= 0 ? " needs the name of a stored scan-and-kill data set\n"
                                       : " needs the path of a data set file\n");
        return 2;
    }
    const std::string argument = argv[at + 1];
    if (scanFileAt >= 0)
        return RunScanBetweenRows(services, [&] { return services.runScanFile ? services.runScanFile(argument) : 2; });
    const auto& locate = services.locateDatabaseOnConsole ? services.locateDatabaseOnConsole : services.locateDatabase;
    EventLogStateLines eventLogLines;
    WatchEventLog(services, eventLogLines);
    if (locate) locate();
    int status = 2;
    if (importAt >= 0) {
        if (services.importDataSet) status = services.importDataSet(argument);
    } else {
        std::optional<std::string> file;
        if (OptionArguments(at, end, argv) == 2) file = argv[at + 2];
        if (services.exportDataSet) status = services.exportDataSet(argument, file);
    }
    // The rows of the import are stored (or named) before the program ends,
    // which would otherwise drop what the event log's writer still holds.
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
    // The program that shows the window writes that run's rows itself.
    if (info.nameCount == 0 && services.handOverWindowedStart) return services.handOverWindowedStart(argc, argv);
    // A run that kills names ends by itself: it never waits on a window.
    if (info.nameCount > 0 && services.keepToConsole) services.keepToConsole();
    for (const std::string& name : info.droppedNames)
        WriteEscapedLine(services.err, "Velmor Quietreaper: only the first " +
                                           std::to_string(CQuietreaperCmdLineInfo::kMaxNames) +
                                           " names are killed; not killed: " + name);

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
    // The rest is installed all the same (the program runs without it), but
    // the step has failed: only the elevated relaunch would keep no display.
    const platform::Status registered = services.desktop.installElevationPolicy(files.ownExecutablePath());
    if (!registered)
        WriteEscapedLine(services.err,
                         "Unable to register the program for elevation: " + facts.errorText(registered.error));
    if (services.installDatabase && !services.installDatabase(folder)) {
        WriteEscapedLine(services.err, "Unable to create the database in " + folder);
        return 1;
    }
    if (!registered) return 1;
    WriteEscapedLine(services.out, "Velmor Quietreaper installed; data folder " + folder);
    return 0;
}

int RunCommandLine(int argc, char** argv, CommandLineServices& services) {
    if (HasOption(argc, argv, CommandOption::Help)) {
        PrintHelp(services.out);
        return 0;
    }
    if (HasOption(argc, argv, CommandOption::Version)) {
        PrintVersion(services.out);
        return 0;
    }
    // None of these waits for a window: what it would ask goes to standard error.
    const bool fileCommand = HasOption(argc, argv, CommandOption::Export) ||
                             HasOption(argc, argv, CommandOption::Import) ||
                             HasOption(argc, argv, CommandOption::ScanFile);
    if (fileCommand) {
        if (services.keepToConsole) services.keepToConsole();
        return *RunDataSetFileCommand(argc, argv, services);
    }
    const bool dataSets = HasOption(argc, argv, CommandOption::ListDataSets);
    const bool list = !dataSets && HasOption(argc, argv, CommandOption::List);
    const bool install = !dataSets && !list && HasOption(argc, argv, CommandOption::Install);
    const bool scan = !dataSets && !list && !install && HasOption(argc, argv, CommandOption::Scan);
    if ((dataSets || list || install || scan) && services.keepToConsole) services.keepToConsole();
    if (dataSets) return services.listDataSets ? services.listDataSets() : 2;
    if (list) return ListProcesses(services);
    if (install) return InstallProgram(services);
    if (scan) return RunScanCommand(argc, argv, services);
    return RunStartUp(argc, argv, services);
}

}  // namespace qr
