#include "engine/kill_outcome_text.h"

namespace qr {
namespace {

std::string Id(std::uint32_t processId) { return std::to_string(static_cast<std::int32_t>(processId)); }

}  // namespace

std::string UnableToKillText(std::uint32_t processId, const std::string& reason) {
    return "Unable to Kill Process (Id: " + Id(processId) + ") - Reason: " + reason;
}

std::string UnableToRetrieveText(std::uint32_t processId) {
    return "Unable to Retrieve Process Data (Id: " + Id(processId) + ") !!! End of Job ... ";
}

std::string KilledByCloseText(const std::string& name, std::uint32_t processId, int durationMs) {
    return "Process " + name + " (Id: " + Id(processId) + ") Killed by Sending Message WM_CLOSE - Duration: " +
           std::to_string(durationMs) + " msec";
}

std::string KilledByTerminateText(const std::string& name, std::uint32_t processId, int durationMs) {
    return "Process " + name + " (Id: " + Id(processId) + ") Killed using TerminateProcess Function - Duration: " +
           std::to_string(durationMs) + " msec";
}

std::string NotKilledText(const std::string& name, std::uint32_t processId, const std::string& reason) {
    return "Process " + name + " (Id: " + Id(processId) + ") NOT Killed - Reason: " + reason;
}

std::optional<std::string> KillOutcomeLine(const KillOutcome& outcome) {
    switch (outcome.kind) {
        case KillOutcomeKind::Closed:
            return KilledByCloseText(outcome.name, outcome.processId, outcome.durationMs);
        case KillOutcomeKind::Terminated:
            return KilledByTerminateText(outcome.name, outcome.processId, outcome.durationMs);
        case KillOutcomeKind::NotKilled:
            return NotKilledText(outcome.name, outcome.processId, outcome.reason);
        case KillOutcomeKind::UnableToKill:
            return UnableToKillText(outcome.processId, outcome.reason);
        case KillOutcomeKind::UnableToRetrieve:
            return UnableToRetrieveText(outcome.processId);
        case KillOutcomeKind::Declined:
            break;
    }
    return std::nullopt;
}

int KillDurationMilliseconds(std::chrono::steady_clock::duration elapsed) {
    using Clock = std::chrono::steady_clock;
    const double frequency = static_cast<double>(Clock::period::den) / static_cast<double>(Clock::period::num);
    const auto microseconds = static_cast<long long>(static_cast<double>(elapsed.count()) / frequency * 1000000.0);
    return static_cast<int>(microseconds / 1000);
}

}  // namespace qr
