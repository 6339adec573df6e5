#include "view/suspend_selection.h"

#include "platform/processes.h"
#include "platform/process_suspension.h"

namespace qr {

void SuspendOrResume(platform::Processes& processes, SuspendAction action, const std::vector<SuspendTarget>& targets,
                     SuspendedProcesses& suspended, const std::function<void(const std::string&)>& report) {
    for (const SuspendTarget& target : targets) {
        if (target.processId == 0) continue;
        if (target.processId == processes.ownProcessId()) {
            report(SuspendFailedLine(action, target.name, target.processId, "Velmor Quietreaper does not suspend its own process"));
            continue;
        }
        const platform::ProcessStatus done = action == SuspendAction::Suspend
                                          ? platform::SuspendProcess(target.processId, target.startTime)
                                          : platform::ResumeProcess(target.processId, target.startTime);
        if (!done) {
            report(SuspendFailedLine(action, target.name, target.processId, done.error->text));
            continue;
        }
        suspended.Note(action, target.processId, target.startTime);
        report(SuspendedLine(action, target.name, target.processId));
    }
}

}  // namespace qr
