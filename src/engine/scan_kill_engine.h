#pragma once
// The active scan-and-kill data set: its name, frequency, startup type,
// list of names and the instant and denial settings. Whether and how
// scanning runs is a scan session's (engine/scan_session.h). Operations
// return the line to report instead of reporting it, so that every caller
// reports alike.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scan_kill_list.h"

namespace qr {

struct PassProcess;
struct ProcessTable;

// The setting that turns instant scan and kill off (0) or on (any other
// value, and when it is not stored): a REG_DWORD.
inline constexpr const char* kInstantScanKillSetting = "InstantScanKill";

// A line of scan-and-kill: shown in the output pane (never indented) and,
// when logged, written to the event log.
struct ScanReport {
    std::string text;
    bool logged = true;
    bool operator==(const ScanReport&) const = default;
};

class ScanKillEngine {
public:
    // autoStartName is the setting "ScanKillAutoStartName"; nullopt when it
    // cannot be read, which names the data set "Undefined".
    explicit ScanKillEngine(std::optional<std::string> autoStartName = std::nullopt);

    std::optional<ScanReport> AddToScanList(const std::string& name);
    std::optional<ScanReport> RemoveFromScanList(const std::string& name);

    // Copies the data set (startup type, frequency, name, list) and the
    // instant and denial settings; the data set editor uses it both ways.
    void AssignDataSet(const ScanKillEngine& other);

    // The first steps of loading the active data set: frequency 60, manual.
    void BeginLoad();
    // A data set read from the store (rowsRead > 0) becomes the active one:
    // list replaced (a scan session then starts an automatic one at its
    // next tick). A frequency outside the table's range is clamped; the
    // returned line says so. Without rows the name becomes "Undefined".
    std::optional<ScanReport> ApplyLoadedDataSet(const std::string& name, std::int32_t storedFrequency,
                                                 int storedStartupType, const std::vector<std::string>& names,
                                                 int rowsRead);

    // Positions in the table of the processes a pass kills: for each listed
    // name in list order, the entries of that exact name in table order.
    std::vector<int> MatchesIn(const ProcessTable& table) const;
    // The same over a pass's names.
    std::vector<int> MatchesIn(const std::vector<PassProcess>& processes) const;

    std::uint8_t startupType = 0;  // 0 manual, 1 automatic
    std::int32_t frequency = 60;  // scan ticks (seconds) between two passes
    std::string dataSetName;
    ScanKillList scanKillList;
    // Processes of listed names are also killed at their exec, between the
    // passes, where the system tells of execs.
    bool instantScanKill = true;
    // Files of listed names are refused at their exec while scanning runs,
    // where the system can do that.
    bool denyAtStart = true;
};

}  // namespace qr
