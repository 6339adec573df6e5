#include "app/headless_scan.h"

#include <algorithm>
#include <ostream>

#include "app/command_line_run.h"
#include "data/data_set_store.h"
#include "data/database.h"
#include "engine/instant_scan_kill.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_clock.h"
#include "engine/scan_frequency_table.h"
#include "engine/scan_kill_notices.h"
#include "engine/scan_kill_texts.h"
#include "engine/scan_pass.h"
#include "engine/work_queue.h"
#include "format/control_escape.h"
#include "platform/desktop_notifier.h"
#include "scankill/active_data_set.h"

namespace qr {
namespace {

// The longest the loop goes without looking for a request to end.
constexpr std::chrono::milliseconds kStopCheck{50};
// The longest the end of a run waits for its last notices to be sent.
constexpr std::chrono::seconds kNoticeFlushLimit{4};

// The clock's effects without a window: lines on standard output, their
// control characters escaped (until it can no longer be written), event
// rows as they are, and a pass asked for and run once
// the tick that asked has returned.
class HeadlessEffects final : public ScanEffects {
public:
    // notices, when given, hears every kill outcome of the scan.
    explicit HeadlessEffects(HeadlessScanParts& parts, ScanKillNotices* notices = nullptr)
        : parts_(parts), notices_(notices) {}

    void Print(const std::string& text, bool indent) {
        if (!printing_) return;
        WriteEscapedLine(parts_.out, (indent ? "    " : "") + text);
        parts_.out << std::flush;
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
    // Run where the loop handles them, as a pass's kill is.
    void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) override {
        parts_.engine.KillProcesses(targets, nullptr, [this](const KillOutcome& outcome) { ReportOutcome(outcome); });
        ended();
    }

    void ReportOutcome(const KillOutcome& outcome) {
        if (notices_ != nullptr) notices_->Outcome(outcome);
        if (const auto line = KillOutcomeLine(outcome)) {
            Print(*line, true);
            Log(*line);
        }
    }

    bool passAsked = false;

private:
    HeadlessScanParts& parts_;
    ScanKillNotices* notices_;
    bool printing_ = true;
};

void RunPass(HeadlessScanParts& parts, ScanClock& clock, HeadlessEffects& effects) {
    effects.passAsked = false;
    const ScanPassResult result = RunScanPass(parts.engine, parts.scan,
                                              [&effects](const KillOutcome& outcome) { effects.ReportOutcome(outcome); });
    for (const std::string& restart : result.restarts) effects.Report({restart, true});
    clock.PassFinished(result.killed, result.seconds);
}

// Waits until the next tick is due or work was handed over; true when an
// end was requested. Without instant kills there is nothing to hand over,
// and the wait is for an end request alone.
bool WaitForWork(platform::StopRequests& stops, const InstantScanKill& instant, WorkQueue& handedOver,
                 std::chrono::steady_clock::time_point nextTick) {
    const auto untilTick = std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(
                                                                      nextTick - std::chrono::steady_clock::now()));
    if (!instant.Running()) return stops.WaitFor(untilTick);
    if (stops.WaitFor(std::chrono::milliseconds(0))) return true;
    handedOver.RunFor(std::min(untilTick, kStopCheck));
    return false;
}

bool LoadNamed(HeadlessScanParts& parts, HeadlessEffects& effects, const std::string& name) {
    parts.scan.dataSetName = name;
    const ActiveDataSetLoad load = LoadActiveDataSet(parts.scan, parts.database);
    for (const std::string& line : load.notices.outputLines) WriteEscapedLine(parts.err, line);
    for (const UserMessage& message : load.notices.messages) WriteEscapedLine(parts.err, message.text);
    if (load.rowsRead == 0) {
        WriteEscapedLine(parts.err, "Velmor Quietreaper: no scan-and-kill data set named \"" + name +
                                        "\" is stored in " + parts.database.path());
        return false;
    }
    if (load.note) effects.Report(*load.note);
    // Started at once, whatever the stored startup type.
    parts.scan.autoStartPending = false;
    return true;
}

// A request to reload (SIGHUP): the data set is read again and scanning goes
// on with what it holds now, without an end and a start. One that can no
// longer be read keeps the names scanned so far.
void ReloadNamed(HeadlessScanParts& parts, ScanClock& clock, HeadlessEffects& effects, const std::string& name) {
    const DataSetLoad load = LoadDataSet(parts.database, name);
    for (const std::string& line : load.notices.outputLines) parts.err << line << '\n';
    for (const UserMessage& message : load.notices.messages) parts.err << message.text << '\n';
    if (load.rowsRead == 0) {
        effects.Report({"Scan and Kill Data Set " + name + " Could Not Be Read Again - Scanning Goes On with " +
                            std::to_string(parts.scan.scanKillList.count()) + " Names",
                        true});
        return;
    }
    ScanKillEngine& scan = parts.scan;
    scan.frequency = ClampScanFrequency(load.dataSet.frequency);
    scan.scanKillList.Clear();
    for (const std::string& processName : load.dataSet.processNames) scan.scanKillList.Add(processName);
    effects.Report({"Scan and Kill Data Loaded Again from Data Set " + name, true});
    if (scan.frequency != load.dataSet.frequency)
        effects.Report({FrequencyClampedText(name, load.dataSet.frequency, scan.frequency), false});
    clock.ScanListChanged();
}

}  // namespace

int RunHeadlessScan(HeadlessScanParts& parts, const std::string& name) {
    // Watched from the start: a request during the load still ends the run
    // through its end row.
    const auto stops = parts.platform.watchStopRequestsWithoutWindow();
    stops->WatchReloadRequests();
    ScanKillNotices notices(
        parts.notifier != nullptr ? parts.notifyOnScanKill : std::function<bool()>(),
        [&parts] { return parts.platform.monotonicNow(); },
        [&parts](const KillNotice& notice) {
            parts.notifier->Notify(kKillNoticeApplication, notice.name, KillNoticeSummary(notice),
                                   KillNoticeBody(notice));
        });
    HeadlessEffects effects(parts, &notices);
    if (!LoadNamed(parts, effects, name)) return kScanNotStartedStatus;
    // Matches seen at their exec come to this loop through the queue; the
    // loop also looks for an end request at least every kStopCheck.
    WorkQueue handedOver;
    InstantScanKill instant(parts.engine, [&handedOver](std::function<void()> work) { handedOver.Post(std::move(work)); });
    ScanClock clock(parts.scan, effects, &instant, &notices);
    clock.StartScan();
    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now() + parts.tick;
    // A pass asked for (by the tick after a pass, or lost events) waits for nothing.
    while (!WaitForWork(*stops, instant, handedOver, effects.passAsked ? Clock::now() : nextTick)) {
        if (stops->TakeReloadRequest()) ReloadNamed(parts, clock, effects, name);
        if (Clock::now() >= nextTick) {
            clock.OnScanTick();
            nextTick = Clock::now() + parts.tick;
        }
        if (!effects.passAsked) continue;
        RunPass(parts, clock, effects);
        // As the window's clock, the first tick after a pass comes at once.
        clock.OnScanTick();
        nextTick = Clock::now() + parts.tick;
    }
    clock.StopScan();
    if (parts.notifier != nullptr) parts.notifier->Flush(kNoticeFlushLimit);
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
