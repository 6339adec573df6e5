#include "app/handle_command_line.h"

namespace qr {

bool HandleCommandLine(ProcessEngine& engine, const CQuietreaperCmdLineInfo& info,
                       const std::function<void()>& showSplash) {
    if (!info.noSplash && showSplash) showSplash();
    if (info.nameCount == 0) return false;

    engine.TakeSnapshot(true);
    // The count is read once: the kills below do not refill the table, and
    // a name given twice passes over the same entries again.
    const int count = engine.table().count;
    for (int n = 0; n < info.nameCount; ++n) {
        const std::string& wanted = info.processNames[static_cast<std::size_t>(n)];
        for (int i = 0; i < count; ++i) {
            const ProcessEntry& entry = engine.table()[i];
            if (entry.name == wanted) engine.KillOneProcess(entry.processId, false);
        }
    }
    return true;
}

}  // namespace qr
