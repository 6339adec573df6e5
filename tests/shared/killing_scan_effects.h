#pragma once
// Scan-and-kill's effects as the headless scan has them, recorded for a
// test: kills run where the handed-over work runs, a pass asked for runs
// when the test says, and every line and kill outcome is kept.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_session.h"

namespace qr::test {

class KillingEffects : public ScanEffects {
public:
    explicit KillingEffects(ProcessEngine& engine) : engine_(engine) {}
    void Report(const ScanReport& report) override { lines.push_back(report.text); }
    void ShowNextScan(bool, int) override {}
    void SetNextScanPosition(int) override {}
    void StartPass() override { passAsked = true; }
    void RefreshSoon() override {}
    void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) override {
        engine_.KillProcesses(targets, nullptr, [this](const KillOutcome& o) { Record(o); });
        ended();
    }
    void RunAskedPass(ScanSession& session) {
        if (!passAsked) return;
        passAsked = false;
        session.RunPass([this](const KillOutcome& o) { Record(o); });
    }
    void Record(const KillOutcome& outcome) {
        outcomes.push_back(outcome);
        if (auto line = KillOutcomeLine(outcome)) lines.push_back("    " + *line);
    }
    bool HasLineStarting(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(text); });
    }
    bool Killed(std::uint32_t id) const {
        return std::any_of(outcomes.begin(), outcomes.end(), [id](const KillOutcome& o) { return o.processId == id; });
    }

    std::vector<std::string> lines;
    std::vector<KillOutcome> outcomes;
    bool passAsked = false;

private:
    ProcessEngine& engine_;
};

}  // namespace qr::test
