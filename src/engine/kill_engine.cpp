// The kill half of the engine: close request, grace period, termination.
#include "engine/critical_process.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"

namespace qr {

void ProcessEngine::KillOneProcess(std::uint32_t processId, bool confirm) {
    const auto start = platform_.monotonicNow();

    bool usedPrivilege = false;
    auto opened = platform_.OpenProcessWithDebugPrivilege(processId, platform::ProcessAccess::Kill, usedPrivilege);
    if (!opened) {
        const std::string reason = platform_.errorText(opened.error());
        platform_.requestWindowsClose(processId);  // asked to close all the same, without waiting
        ReportKillOutcome(UnableToKillText(processId, reason));
        return;
    }
    platform::ProcessHandle& handle = **opened;

    // The handle names the process running now. When its start time is not
    // the listed one, the id was reused: the listed process is gone and the
    // newcomer must not be touched.
    const int listed = FindEntry(processId);
    if (listed >= 0 && table_[listed].startTime != handle.startTime()) {
        ReportKillOutcome(UnableToKillText(processId, platform_.errorText(platform_.processGoneError())));
        return;
    }

    handle.requestClose();

    if (listed < 0) {
        ReportKillOutcome(UnableToRetrieveText(processId));
        return;
    }
    // Copied: a confirmation dialog may run a refresh that refills the table.
    const ProcessEntry entry = table_[listed];

    if (handle.waitForExit(std::chrono::milliseconds(kKillGraceMilliseconds)) == platform::WaitOutcome::Exited) {
        ReportKillOutcome(KilledByCloseText(entry.name, processId, MillisecondsSince(start)));
        return;
    }

    // Time-out or a failed wait: terminate with the process's own exit code.
    auto code = handle.exitCode();
    const std::uint32_t exitCode = code ? *code : platform::kStillActive;
    if (confirm && !ConfirmTermination(processId, entry)) return;  // declined: nothing is reported

    const platform::Status terminated = handle.terminate(exitCode);
    if (terminated) {
        ReportKillOutcome(KilledByTerminateText(entry.name, processId, MillisecondsSince(start)));
    } else {
        ReportKillOutcome(NotKilledText(entry.name, processId, platform_.errorText(terminated.error)));
    }
}

bool ProcessEngine::ConfirmTermination(std::uint32_t processId, const ProcessEntry& entry) {
    if (confirmation == nullptr) return false;
    const auto id = static_cast<std::int32_t>(processId);
    const ConfirmResult answer = IsCriticalProcess(platform_, entry.name)
                                     ? confirmation->ConfirmKillCritical(id, entry.name, entry.path)
                                     : confirmation->ConfirmTerminate(id, entry.name, entry.path);
    return answer == ConfirmResult::Ok;
}

int ProcessEngine::MillisecondsSince(std::chrono::steady_clock::duration start) {
    return KillDurationMilliseconds(platform_.monotonicNow() - start);
}

void ProcessEngine::ReportKillOutcome(const std::string& text) {
    if (outputTarget != nullptr) outputTarget->AddOutputLine(text, true);
    if (eventWriter != nullptr) eventWriter->EventLogWriter(text);
}

}  // namespace qr
