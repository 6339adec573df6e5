#pragma once
// Scan-and-kill without a window: a stored data set scanned at its own
// frequency until the program is asked to end, with the window's passes,
// lines and event rows. The lines go to standard output without the output
// pane's timestamp (a service's log adds its own); kill outcomes are
// indented as in the pane.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/journal_writer.h"
#include "platform/platform.h"

namespace qr::platform {
class DesktopNotifier;
}

namespace qr {

class Database;
class ProcessEngine;
class ScanKillEngine;

struct HeadlessScanParts {
    platform::ProgramSignals& signals;
    ProcessEngine& engine;
    ScanKillEngine& scan;
    Database& database;
    std::ostream& out;
    std::ostream& err;
    std::function<bool(const std::string&)> eventLogWriter;
    // Between two scan ticks.
    std::chrono::milliseconds tick{1000};
    // Where the programs a scan stops are told, and whether they are (read
    // when scanning starts); no notices without either.
    platform::DesktopNotifier* notifier = nullptr;
    std::function<bool()> notifyOnScanKill{};
    // Where the lines go instead of out, as entries with fields (standard
    // output is the journal's stream); none: out.
    platform::JournalWriter* journal = nullptr;
    // Folders whose listed files are denied at their exec besides the
    // program folders (tests name their scratch folder here).
    std::vector<std::string> extraDenialFolders = {};
};

// Exit status of a headless scan that could not start: no stored data set
// of that name, or no database to read it from.
inline constexpr int kScanNotStartedStatus = 2;

// Loads the data set name and scans with it until SIGTERM or SIGINT (the
// pass that runs is finished first). Returns 0, or kScanNotStartedStatus
// with the reason on err.
int RunHeadlessScan(HeadlessScanParts& parts, const std::string& name);

// The same scan with the data set of a data set file (data/data_set_file.h)
// and its "instant" flag, read again on SIGHUP; no stored data set is
// needed. Returns 0, or kScanNotStartedStatus with the file's error on err.
int RunHeadlessScanOfFile(HeadlessScanParts& parts, const std::string& path);

// Loads the data set name and prints, one --list line each, every running
// process a pass would kill now; kills nothing. Returns 0, or
// kScanNotStartedStatus with the reason on err.
int RunScanDryRun(HeadlessScanParts& parts, const std::string& name, bool osIs64Bit);

}  // namespace qr
