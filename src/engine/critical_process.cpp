#include "engine/critical_process.h"

#include <vector>

namespace qr {
namespace {

// Only ASCII letters change, so the bytes of a multibyte character stay
// whole; every critical name is plain ASCII.
std::string LowerCaseCopy(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

const platform::CriticalProcess* FindCritical(platform::SystemFacts& facts, const std::string& name,
                                              std::vector<platform::CriticalProcess>& table) {
    table = facts.criticalProcesses();
    const std::string lower = LowerCaseCopy(name);
    for (const auto& row : table)
        if (lower == row.name) return &row;
    return nullptr;
}

}  // namespace

bool IsCriticalProcess(platform::SystemFacts& facts, const std::string& name) {
    std::vector<platform::CriticalProcess> table;
    return FindCritical(facts, name, table) != nullptr;
}

std::string CriticalProcessDescription(platform::SystemFacts& facts, const std::string& name) {
    std::vector<platform::CriticalProcess> table;
    const auto* row = FindCritical(facts, name, table);
    return row != nullptr ? row->description : std::string();
}

bool IsCriticalTarget(platform::SystemFacts& facts, std::uint32_t processId, const std::string& name) {
    return IsCriticalProcess(facts, name) || facts.isCriticalProcessId(processId);
}

std::string CriticalTargetDescription(platform::SystemFacts& facts, std::uint32_t processId, const std::string& name) {
    std::string description = CriticalProcessDescription(facts, name);
    if (description.empty() && facts.isCriticalProcessId(processId))
        description =
            "This process is the first process of the system, or one that Velmor Quietreaper itself runs under "
            "(its terminal, its session or one of their parents). Terminating it may end this program, the "
            "session and the programs started from it, with the loss of their unsaved data.";
    return description;
}

}  // namespace qr
