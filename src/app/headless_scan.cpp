#include "app/headless_scan.h"

#include <ostream>

#include "app/command_line_run.h"
#include "data/database.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_clock.h"
#include "engine/scan_pass.h"
#include "scankill/active_data_set.h"

namespace qr {
namespace {

// The clock's effects without a window: lines on standard output (until it
// can no longer be written), event rows, and a pass asked for and run once
// the tick that asked has returned.
class HeadlessEffects final : public ScanEffects {
public:
    explicit HeadlessEffects(HeadlessScanParts& parts) : parts_(parts) {}

    void Print(const std::string& text, bool indent) {
        if (!printing_) return;
        parts_.out << (indent ? "    " : "") << text << '\n' << std::flush;
        printing_ = static_cast<bool>(parts_.out);
    }
    void Log(const std::string& text) {
        if (parts_.eventLogWriter) parts_.eventLogWriter(text);
    }

    void Report(const ScanReport& report) override {
        Print(report.text, false);
        if (report.logged) Log(report.text);
    }
    void ShowNextScan(bool, int) override {}
    void SetNextScanPosition(int) override {}
    void StartPass() override { passAsked = true; }
    void RefreshSoon() override {}

    bool passAsked = false;

private:
    HeadlessScanParts& parts_;
    bool printing_ = true;
};

void RunPass(HeadlessScanParts& parts, ScanClock& clock, HeadlessEffects& effects) {
    effects.passAsked = false;
    const ScanPassResult result = RunScanPass(parts.engine, parts.scan, [&effects](const KillOutcome& outcome) {
        if (const auto line = KillOutcomeLine(outcome)) {
            effects.Print(*line, true);
            effects.Log(*line);
        }
    });
    for (const std::string& restart : result.restarts) effects.Report({restart, true});
    clock.PassFinished(result.killed, result.seconds);
}

bool LoadNamed(HeadlessScanParts& parts, HeadlessEffects& effects, const std::string& name) {
    parts.scan.dataSetName = name;
    const ActiveDataSetLoad load = LoadActiveDataSet(parts.scan, parts.database);
    for (const std::string& line : load.notices.outputLines) parts.err << line << '\n';
    for (const UserMessage& message : load.notices.messages) parts.err << message.text << '\n';
    if (load.rowsRead == 0) {
        parts.err << "Velmor Quietreaper: no scan-and-kill data set named \"" << name << "\" is stored in "
                  << parts.database.path() << '\n';
        return false;
    }
    if (load.note) effects.Report(*load.note);
    // Started at once, whatever the stored startup type.
    parts.scan.autoStartPending = false;
    return true;
}

}  // namespace

int RunHeadlessScan(HeadlessScanParts& parts, const std::string& name) {
    // Watched from the start: a request during the load still ends the run
    // through its end row.
    const auto stops = parts.platform.watchStopRequests();
    HeadlessEffects effects(parts);
    if (!LoadNamed(parts, effects, name)) return kScanNotStartedStatus;
    ScanClock clock(parts.scan, effects);
    clock.StartScan();
    while (!stops->WaitFor(parts.tick)) {
        clock.OnScanTick();
        if (!effects.passAsked) continue;
        RunPass(parts, clock, effects);
        // As the window's clock, the first tick after a pass comes at once.
        clock.OnScanTick();
    }
    clock.StopScan();
    return 0;
}

int RunScanDryRun(HeadlessScanParts& parts, const std::string& name, bool osIs64Bit) {
    HeadlessEffects effects(parts);
    if (!LoadNamed(parts, effects, name)) return kScanNotStartedStatus;
    // Full, as --list prints owner and path.
    parts.engine.TakeSnapshot(true);
    const ProcessTable& table = parts.engine.table();
    const auto ownId = parts.platform.ownProcessId();
    for (int position : parts.scan.MatchesIn(table)) {
        // A pass never kills the program's own process.
        if (table[position].processId == ownId) continue;
        parts.out << ListLine(table[position], osIs64Bit) << '\n';
    }
    parts.out << std::flush;
    return 0;
}

}  // namespace qr
