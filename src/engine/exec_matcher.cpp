#include "engine/exec_matcher.h"

#include "engine/process_engine.h"

namespace qr {

ExecMatcher::ExecMatcher(ProcessEngine& engine, const std::vector<std::string>& names)
    : engine_(engine), names_(names.begin(), names.end()) {}

std::optional<InstantMatch> ExecMatcher::Match(std::uint32_t processId) {
    if (names_.empty() || !ListedByItsImage(processId)) return std::nullopt;
    // Read again through a handle, which names the instance a kill acts on.
    if (!engine_.ReadProcessAttributes(processId, false, slot_) || !names_.contains(slot_.name)) return std::nullopt;
    InstantMatch match{processId, slot_.startTime, slot_.name, slot_.path, 0, kUnknownProcessName};
    // The parent, for the line that names what restarts a killed program.
    if (const auto parent = engine_.processes().parentProcessId(processId)) {
        match.parentId = *parent;
        if (engine_.ReadProcessAttributes(*parent, false, slot_)) match.parentName = slot_.name;
    }
    return match;
}

bool ExecMatcher::ListedByItsImage(std::uint32_t processId) {
    auto image = engine_.processes().peekImagePath(processId);
    if (!image) return false;
    peek_.name.assign(kUnknownProcessName);
    peek_.devicePath.assign(*image);
    engine_.ConvertDevicePath(peek_);
    return names_.contains(peek_.name);
}

}  // namespace qr
