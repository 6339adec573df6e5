#include "engine/exec_matcher.h"

#include "engine/process_engine.h"

namespace qr {

ExecMatcher::ExecMatcher(ProcessEngine& engine, const std::vector<std::string>& names)
    : engine_(engine), names_(names.begin(), names.end()) {}

std::optional<InstantMatch> ExecMatcher::Match(std::uint32_t processId) {
    if (names_.empty()) return std::nullopt;
    if (!engine_.ReadProcessAttributes(processId, false, slot_) || !names_.contains(slot_.name)) return std::nullopt;
    InstantMatch match{processId, slot_.startTime, slot_.name, slot_.path, 0, kUnknownProcessName};
    // The parent, for the line that names what restarts a killed program.
    if (const auto parent = engine_.platform().parentProcessId(processId)) {
        match.parentId = *parent;
        if (engine_.ReadProcessAttributes(*parent, false, slot_)) match.parentName = slot_.name;
    }
    return match;
}

}  // namespace qr
