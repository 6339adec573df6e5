#include "app/headless_scan.h"

#include <algorithm>
#include <ostream>

#include "app/command_line_run.h"
#include "app/data_set_file_commands.h"
#include "app/headless_line.h"
#include "data/data_set_store.h"
#include "data/database.h"
#include "engine/instant_scan_kill.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_notices.h"
#include "format/scan_frequency_table.h"
#include "engine/scan_kill_texts.h"
#include "engine/scan_session.h"
#include "engine/start_denial.h"
#include "engine/work_queue.h"
#include "format/control_escape.h"
#include "engine/scan_kill_engine.h"
#include "platform/desktop_notifier.h"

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
    explicit HeadlessEffects(HeadlessScanParts& parts) : parts_(parts) {}
    // The session whose kills at exec are handed back to it.
    void Attach(ScanSession& session) { session_ = &session; }

    // To the journal when there is one, else (or when it does not take the
    // entry) to standard output, which a service manager keeps all the same.
    void Print(const HeadlessLine& line) {
        if (parts_.journal != nullptr && parts_.journal->Send(JournalFields(line, parts_.scan.dataSetName))) return;
        if (!printing_) return;
        parts_.out << PrintedText(line) << '\n' << std::flush;
        printing_ = static_cast<bool>(parts_.out);
    }
    void Log(const std::string& text) {
        if (parts_.eventLogWriter) parts_.eventLogWriter(text);
    }

    void Report(const ScanReport& report) override { Report(ScanReportLine(report.text, false), report.logged); }
    void Report(const HeadlessLine& line, bool logged) {
        Print(line);
        if (logged) Log(line.text);
    }
    void ShowNextScan(bool, int) override {}
    void SetNextScanPosition(int) override {}
    void StartPass() override { passAsked = true; }
    void RefreshSoon() override {}
    // Run where the loop handles them, as a pass's kill is.
    void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) override {
        parts_.engine.KillProcesses(targets, nullptr, [this](const KillOutcome& outcome) {
            if (session_ != nullptr) session_->KillOutcomeSeen(outcome);
            ReportOutcome(outcome);
        });
        ended();
    }

    void ReportOutcome(const KillOutcome& outcome) {
        if (const auto line = KillOutcomeHeadlessLine(outcome)) Report(*line, true);
    }

    bool passAsked = false;

private:
    HeadlessScanParts& parts_;
    ScanSession* session_ = nullptr;
    bool printing_ = true;
};

void RunPass(ScanSession& session, HeadlessEffects& effects) {
    effects.passAsked = false;
    session.RunPass([&effects](const KillOutcome& outcome) { effects.ReportOutcome(outcome); });
}

// Waits until the next tick is due or work was handed over; true when an
// end was requested. Without instant kills or denial there is nothing to hand
// over, and the wait is for an end request alone.
bool WaitForWork(platform::StopRequests& stops, const ScanSession& session, WorkQueue& handedOver,
                 std::chrono::steady_clock::time_point nextTick) {
    const auto untilTick = std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(
                                                                      nextTick - std::chrono::steady_clock::now()));
    if (!session.InstantRunning() && !session.DenialRunning()) return stops.WaitFor(untilTick);
    if (stops.WaitFor(std::chrono::milliseconds(0))) return true;
    handedOver.RunFor(std::min(untilTick, kStopCheck));
    return false;
}

// Where the scanned data set is read from, at the start and again on
// SIGHUP: the database or a data set file.
struct ScanSource {
    std::function<DataSetLoad()> read;
    // What standard error says when the first read gives no data set.
    std::function<std::string()> missing;
};

bool LoadFrom(HeadlessScanParts& parts, HeadlessEffects& effects, const ScanSource& source) {
    ScanKillEngine& scan = parts.scan;
    scan.BeginLoad();
    const DataSetLoad load = source.read();
    for (const std::string& line : load.notices.outputLines) WriteEscapedLine(parts.err, line);
    for (const UserMessage& message : load.notices.messages) WriteEscapedLine(parts.err, message.text);
    if (load.rowsRead == 0) {
        WriteEscapedLine(parts.err, source.missing());
        return false;
    }
    if (const auto note = scan.ApplyLoadedDataSet(load.dataSet.name, load.dataSet.frequency, load.dataSet.startupType,
                                                  load.dataSet.processNames, load.rowsRead))
        effects.Report(*note);
    return true;
}

// A request to reload (SIGHUP): the data set is read again and scanning goes
// on with what it holds now, without an end and a start. One that can no
// longer be read keeps the names scanned so far.
void Reload(HeadlessScanParts& parts, ScanSession& session, HeadlessEffects& effects, const ScanSource& source) {
    const std::string name = parts.scan.dataSetName;
    const DataSetLoad load = source.read();
    for (const std::string& line : load.notices.outputLines) WriteEscapedLine(parts.err, line);
    for (const UserMessage& message : load.notices.messages) WriteEscapedLine(parts.err, message.text);
    if (load.rowsRead == 0) {
        effects.Report(HeadlessLine("Scan and Kill Data Set " + name + " Could Not Be Read Again - Scanning Goes On with " +
                                        std::to_string(parts.scan.scanKillList.count()) + " Names",
                                    false, HeadlessEvent::ReloadFailed),
                       true);
        return;
    }
    ScanKillEngine& scan = parts.scan;
    scan.frequency = ClampScanFrequency(load.dataSet.frequency);
    scan.scanKillList.Clear();
    for (const std::string& processName : load.dataSet.processNames) scan.scanKillList.Add(processName);
    effects.Report(HeadlessLine("Scan and Kill Data Loaded Again from Data Set " + name, false, HeadlessEvent::Reload),
                   true);
    if (scan.frequency != load.dataSet.frequency)
        effects.Report({FrequencyClampedText(name, load.dataSet.frequency, scan.frequency), false});
    session.ScanListChanged();
}

// The files a scan would refuse to start, after the processes: the plan's
// own lines first (names never denied), each file then on a line of its own.
void PrintDeniedFiles(HeadlessScanParts& parts) {
    StartDenial denial({.facts = parts.engine.facts(), .files = parts.engine.files(), .post = {}, .extraFolders = parts.extraDenialFolders});
    std::vector<ScanReport> lines;
    const platform::ExecDenialPlan plan = denial.PlanFor(parts.scan.scanKillList.names(), lines);
    for (const ScanReport& line : lines) WriteEscapedLine(parts.out, line.text);
    for (const std::string& file : platform::ListedFiles(plan)) WriteEscapedLine(parts.out, WouldDenyText(file));
}

int RunScanOf(HeadlessScanParts& parts, const ScanSource& source, const std::function<void()>& loaded = {}) {
    // Watched from the start: a request during the load still ends the run
    // through its end row.
    const auto stops = parts.signals.watchStopRequestsWithoutWindow();
    stops->WatchReloadRequests();
    HeadlessEffects effects(parts);
    if (!LoadFrom(parts, effects, source)) return kScanNotStartedStatus;
    if (loaded) loaded();
    // Matches seen at their exec come to this loop through the queue; the
    // loop also looks for an end request at least every kStopCheck.
    WorkQueue handedOver;
    ScanSessionOptions options;
    options.post = [&handedOver](std::function<void()> work) { handedOver.Post(std::move(work)); };
    options.denial.emplace(StartDenial::Parts{
        .facts = parts.engine.facts(), .files = parts.engine.files(), .post = options.post,
        .extraFolders = parts.extraDenialFolders});
    // The programs stopped are told to the desktop, when it has a service.
    if (parts.notifier != nullptr && parts.notifyOnScanKill)
        options.notices.emplace(KillNoticeParts{parts.notifyOnScanKill, [&parts](const KillNotice& notice) {
                                                    parts.notifier->Notify(kKillNoticeApplication, notice.name,
                                                                           KillNoticeSummary(notice),
                                                                           KillNoticeBody(notice));
                                                }});
    // No bar shows the next pass here.
    options.spaceOutPasses = true;
    // Started at once, whatever the stored startup type.
    ScanSession session(parts.engine, parts.scan, effects, std::move(options));
    effects.Attach(session);
    session.StartScan();
    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now() + parts.tick;
    // A pass asked for (by the tick after a pass, or lost events) waits for nothing.
    while (!WaitForWork(*stops, session, handedOver, effects.passAsked ? Clock::now() : nextTick)) {
        if (stops->TakeReloadRequest()) Reload(parts, session, effects, source);
        if (Clock::now() >= nextTick) {
            session.OnScanTick();
            nextTick = Clock::now() + parts.tick;
        }
        if (!effects.passAsked) continue;
        RunPass(session, effects);
        // As the window's clock, the first tick after a pass comes at once.
        session.OnScanTick();
        nextTick = Clock::now() + parts.tick;
    }
    session.StopScan();
    if (parts.notifier != nullptr) parts.notifier->Flush(kNoticeFlushLimit);
    return 0;
}

ScanSource StoredDataSet(HeadlessScanParts& parts, const std::string& name) {
    return {[&parts, name] { return LoadDataSet(parts.database, name); },
            [&parts, name] {
                return "Velmor Quietreaper: no scan-and-kill data set named \"" + name + "\" is stored in " +
                       parts.database.path();
            }};
}

}  // namespace

int RunHeadlessScan(HeadlessScanParts& parts, const std::string& name) {
    return RunScanOf(parts, StoredDataSet(parts, name));
}

int RunHeadlessScanOfFile(HeadlessScanParts& parts, const std::string& path) {
    // The flag of the file's latest reading; it counts at the start.
    bool instant = parts.scan.instantScanKill;
    const ScanSource source{[&instant, path] {
                                const DataSetFileRead read = ReadDataSetFileAt(path);
                                DataSetLoad load;
                                load.prepared = read.file.has_value();
                                if (!read.file) {
                                    load.notices.outputLines.push_back(path + ": " + read.error);
                                    return load;
                                }
                                load.dataSet = read.file->dataSet;
                                load.rowsRead = static_cast<int>(load.dataSet.processNames.size());
                                instant = read.file->instant;
                                return load;
                            },
                            [path] { return "Velmor Quietreaper: no scan-and-kill data set could be read from " + path; }};
    return RunScanOf(parts, source, [&parts, &instant] { parts.scan.instantScanKill = instant; });
}

int RunScanDryRun(HeadlessScanParts& parts, const std::string& name, bool osIs64Bit) {
    HeadlessEffects effects(parts);
    if (!LoadFrom(parts, effects, StoredDataSet(parts, name))) return kScanNotStartedStatus;
    // Full, as --list prints owner and path.
    parts.engine.TakeSnapshot(true);
    const ProcessTable& table = parts.engine.table();
    const auto ownId = parts.engine.processes().ownProcessId();
    for (int position : parts.scan.MatchesIn(table)) {
        // A pass never kills the program's own process.
        if (table[position].processId == ownId) continue;
        parts.out << ListLine(table[position], osIs64Bit) << '\n';
    }
    if (parts.scan.denyAtStart) PrintDeniedFiles(parts);
    parts.out << std::flush;
    return 0;
}

}  // namespace qr
