#include "view/suspend_selection.h"

#include "platform/platform.h"
#include "platform/process_suspension.h"

namespace qr {

void SuspendOrResume(platform::Platform& platform, SuspendAction action, const std::vector<SuspendTarget>& targets,
                     SuspendedProcesses& suspended, const std::function<void(const std::string&)>& report) {
    for (const SuspendTarget& target : targets) {
        if (target.processId == 0) continue;
        if (target.processId == platform.ownProcessId()) {
            report(SuspendFailedLine(action, target.name, target.processId, "Velmor Quietreaper does not suspend its own process"));
            continue;
        }
        const platform::Status done = action == SuspendAction::Suspend
                                          ? platform::SuspendProcess(target.processId, target.startTime)
                                          : platform::ResumeProcess(target.processId, target.startTime);
        if (!done) {
            report(SuspendFailedLine(action, target.name, target.processId, platform.errorText(done.error)));
            continue;
        }
        suspended.Note(action, target.processId, target.startTime);
        report(SuspendedLine(action, target.name, target.processId));
    }
}

}  // namespace qr
