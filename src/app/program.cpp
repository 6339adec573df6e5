#include "app/program.h"

#include <optional>
#include <ostream>

#include "app/command_line_run.h"
#include "app/data_set_names_run.h"
#include "app/data_set_file_commands.h"
#include "app/headless_scan.h"
#include "data/database_location.h"
#include "engine/start_denial.h"
#include "format/control_escape.h"
#include "engine/notify_on_scan_kill.h"
#include "platform/journal_writer.h"

namespace qr {

namespace {

// The data set that is loaded at the first update of the window; nothing
// when the setting cannot be read (the name is then "Undefined").
std::optional<std::string> ReadAutoStartName(const SettingsStore& settings) {
    std::string name;
    if (!settings.ReadString("ScanKillAutoStartName", name)) return std::nullopt;
    return name;
}

// Instant scan and kill is on unless the setting says 0.
bool ReadInstantScanKill(const SettingsStore& settings) {
    std::uint32_t value = 1;
    // Not stored (or unreadable): the default stands.
    static_cast<void>(settings.ReadDword(kInstantScanKillSetting, value));
    return value != 0;
}

// Denial at start is on unless the setting says 0.
bool ReadDenyAtStart(const SettingsStore& settings) {
    std::uint32_t value = 1;
    // Not stored (or unreadable): the default stands.
    static_cast<void>(settings.ReadDword(kDenyAtStartSetting, value));
    return value != 0;
}

}  // namespace

Program::Program(const platform::PlatformRoles& platform, int& argc, char** argv, std::ostream& out,
                 std::ostream& err)
    : platform_(platform),
      processNames_(platform::OpenProcessNames()),
      argc_(argc),
      argv_(argv),
      out_(out),
      err_(err),
      settings_(platform_.settingsKey),
      console_(err),
      // A snapshot that cannot list the processes says so where the user looks.
      engine_(EngineRolesOf(platform_), [this](const std::string& text) { prompts_.ShowMessage(text, MessageIcon::Error); },
              processNames_.get()),
      scan_(ReadAutoStartName(settings_)),
      http_(platform::MakeHttpClient()),
      notifier_(platform::MakeDesktopNotifier()),
      fileFacts_(platform::MakeFileFactsReader()),
      parts_{platform_, settings_, state_,   engine_,          scan_,          database_,
             eventLog_, console_,  *http_, notifier_.get(), fileFacts_.get()},
      windows_(parts_, argc, argv),
      prompts_(windows_, console_) {
    scan_.instantScanKill = ReadInstantScanKill(settings_);
    scan_.denyAtStart = ReadDenyAtStart(settings_);
}

Program::~Program() = default;

int Program::RunWindowed() {
    if (!platform_.desktop.hasDisplay()) {
        err_ << "Velmor Quietreaper: no display is available (DISPLAY and WAYLAND_DISPLAY are not set); the main "
                "window cannot be shown. Name processes on the command line to kill them without a window.\n";
        return 2;
    }
    WindowedRun* run = windows_.Start();
    if (run == nullptr) {
        WriteEscapedLine(err_,
                         "Velmor Quietreaper: " + windows_.FailureReason() + "; the main window cannot be shown.");
        return 2;
    }
    const int status = run->RunMainWindow();
    windows_.Finish();
    return status;
}

int Program::Run() {
    const DataRoles data = DataRolesOf(platform_);
    CommandLineServices services{
        .facts = platform_.facts,
        .files = platform_.files,
        .settingsKey = platform_.settingsKey,
        .desktop = platform_.desktop,
        .settings = settings_,
        .state = state_,
        .engine = engine_,
        .out = out_,
        .err = err_,
        .locateDatabase =
            [this, data] {
                const bool found = LocateDatabase(data, prompts_, database_);
                eventLog_.UseDatabase(database_.path());
                return found;
            },
        .eventLogWriter = [this](const std::string& text) { return eventLog_.EventLogWriter(text); },
        .installDatabase =
            [this, data](const std::string& folder) {
                const DbStatus made = InstallDatabase(data, folder);
                if (!made) WriteEscapedLine(err_, made.message);
                return made.ok();
            },
        .runInteractive = [this](int, char**) { return RunWindowed(); },
        .handOverWindowedStart = windowedStart_,
        .runScan =
            [this](const std::string& name) {
                const auto journal = platform::OpenJournalOfStandardOutput();
                HeadlessScanParts parts{platform_.signals, engine_, scan_, database_, out_, err_,
                                        [this](const std::string& text) { return eventLog_.EventLogWriter(text); }};
                parts.notifier = notifier_.get();
                parts.notifyOnScanKill = [this] { return ReadNotifyOnScanKill(settings_); };
                parts.journal = journal.get();
                return RunHeadlessScan(parts, name);
            },
        .runScanDryRun =
            [this](const std::string& name, bool osIs64Bit) {
                HeadlessScanParts parts{platform_.signals, engine_, scan_, database_, out_, err_, {}};
                return RunScanDryRun(parts, name, osIs64Bit);
            },
        .listDataSets = [this, data] { return PrintDataSetNames(data, console_, database_, out_, err_); },
        .runScanFile =
            [this](const std::string& path) {
                const auto journal = platform::OpenJournalOfStandardOutput();
                HeadlessScanParts parts{platform_.signals, engine_, scan_, database_, out_, err_,
                                        [this](const std::string& text) { return eventLog_.EventLogWriter(text); }};
                parts.journal = journal.get();
                parts.notifier = notifier_.get();
                parts.notifyOnScanKill = [this] { return ReadNotifyOnScanKill(settings_); };
                return RunHeadlessScanOfFile(parts, path);
            },
        .exportDataSet =
            [this](const std::string& name, const std::optional<std::string>& file) {
                DataSetFileCommand command{database_, eventLog_, settings_, out_, err_};
                return ExportDataSet(command, name, file);
            },
        .importDataSet =
            [this](const std::string& path) {
                DataSetFileCommand command{database_, eventLog_, settings_, out_, err_};
                return ImportDataSet(command, path);
            },
        .locateDatabaseOnConsole =
            [this, data] {
                const bool found = LocateDatabase(data, console_, database_);
                eventLog_.UseDatabase(database_.path());
                return found;
            },
        // Message boxes in the windowed run, standard error without a display.
        .showMessage = [this](const std::string& text) { prompts_.ShowMessage(text, MessageIcon::Error); },
        .keepToConsole = [this] { prompts_.KeepToConsole(); },
        .showSplash = {},
        .eventLog = &eventLog_,
    };
    return RunCommandLine(argc_, argv_, services);
}

}  // namespace qr
