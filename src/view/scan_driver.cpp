#include "view/scan_driver.h"

#include <algorithm>
#include <optional>

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "scankill/active_data_set.h"
#include "view/view_host.h"

namespace qr {

namespace {

constexpr int kScanTickMs = 1000;

}  // namespace

ScanDriver::ScanDriver(ProcessEngine& engine, ScanKillEngine& scan, ViewHost& host, BackgroundKill::Post post,
                       wxStaticText& label, wxGauge& bar, Hooks hooks)
    : engine_(engine),
      scan_(scan),
      host_(host),
      post_(post),
      label_(label),
      bar_(bar),
      hooks_(std::move(hooks)),
      // The bar shows the frequency: passes keep to it. The programs it
      // stops are told through the host.
      session_(std::make_unique<ScanSession>(
          engine, scan, static_cast<ScanEffects&>(*this),
          ScanSessionOptions{post, false, StartDenial::Parts{engine.facts(), engine.files(), post},
                             KillNoticeParts{[this] { return host_.NotifyOnScanKill(); },
                                             [this](const KillNotice& notice) { host_.ShowKillNotice(notice); }}})),
      instant_(engine, post, [this](const KillOutcome& outcome) { KillOutcomeSeen(outcome); }),
      timer_([this] { OnScanTick(); }) {}

ScanDriver::~ScanDriver() {
    timer_.Stop();
    session_.reset();
    instant_.Clear();
    if (passKill_) {
        passKill_.reset();
        wxEndBusyCursor();
    }
    pass_.reset();
}

bool ScanDriver::StartClock() {
    clockReady_ = timer_.Start(kScanTickMs);
    return clockReady_;
}

void ScanDriver::ManualKillEnded() {
    if (!passWaiting_) return;
    passWaiting_ = false;
    BeginPass();
}

void ScanDriver::LoadActiveDataSet() {
    const ActiveDataSetLoad load = host_.LoadActiveDataSet(scan_);
    session_->DataSetLoaded();
    if (load.note) Report(*load.note);
}

void ScanDriver::LoadPickedDataSet() {
    const std::optional<ScanKillDataSet> picked = host_.PickStoredDataSet();
    if (!picked) return;  // cancelled: nothing changes
    for (const ScanReport& report : TakePickedDataSet(scan_, *picked)) Report(report);
}

void ScanDriver::ChangeScanList(bool add, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto report = add ? session_->AddToScanList(name) : session_->RemoveFromScanList(name);
        if (report) Report(*report);
    }
}

void ScanDriver::Report(const ScanReport& report) {
    host_.AddOutputLine(report.text, false);
    if (report.logged) host_.WriteEvent(report.text);
}

void ScanDriver::ShowNextScan(bool visible, int range) {
    // The bar's range holds every frequency of the table (a day is 86400).
    bar_.SetRange(std::max(range, 1));
    bar_.SetValue(0);
    label_.Show(visible);
    bar_.Show(visible);
}

void ScanDriver::SetNextScanPosition(int position) { bar_.SetValue(std::clamp(position, 0, bar_.GetRange())); }

void ScanDriver::StartPass() {
    // A manual kill may have its question on screen (the tick arrives in the
    // question's own event loop): the pass waits for that kill to end.
    if (hooks_.manualKillRunning()) {
        passWaiting_ = true;
        return;
    }
    BeginPass();
}

void ScanDriver::BeginPass() {
    // No ticks while a pass runs; the clock starts again when it has ended.
    timer_.Stop();
    pass_ = session_->BeginPass();
    if (pass_->targets().empty()) {
        EndPass();
        return;
    }
    wxBeginBusyCursor();
    passKill_ = std::make_unique<BackgroundKill>(
        engine_, pass_->targets(), nullptr, post_, [this](const KillOutcome& outcome) { KillOutcomeSeen(outcome); },
        // The kill is let go once its own call has returned.
        [this](const std::vector<KillOutcome>&) {
            post_([this] {
                passKill_.reset();
                wxEndBusyCursor();
                EndPass();
            });
        });
    passKill_->Start();
}

void ScanDriver::EndPass() {
    const bool killed = session_->EndPass(*pass_);
    pass_.reset();
    // The pass read names alone; the list shows what survived its kills.
    if (killed) hooks_.passKilled();
    // The clock starts again with a tick at once, so the next pass comes
    // frequency + 1 ticks after this one ended.
    clockReady_ = timer_.Start(kScanTickMs);
    if (clockReady_) post_([this] { OnScanTick(); });
}

void ScanDriver::KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) {
    // Beside any other kill: these processes are not in the table, so the
    // kill reads nothing that a question on screen could let change.
    instant_.Start(targets, std::move(ended));
}

void ScanDriver::KillOutcomeSeen(const KillOutcome& outcome) {
    session_->KillOutcomeSeen(outcome);
    hooks_.reportOutcome(outcome);
}

}  // namespace qr
