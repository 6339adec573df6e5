// The kill half of the engine: close request, grace period, termination,
// for one process or many at once.
#include "engine/kill_batch.h"
#include "engine/process_engine.h"

namespace qr {

KillOutcome ProcessEngine::KillOneProcess(std::uint32_t processId, KillConfirmation* confirmation) {
    return KillProcesses({KillTarget{processId, 0}}, confirmation).front();
}

std::vector<KillOutcome> ProcessEngine::KillProcesses(const std::vector<KillTarget>& targets,
                                                      KillConfirmation* confirmation,
                                                      const KillOutcomeCallback& onOutcome) {
    KillBatch batch(*this, targets, onOutcome);
    batch.ConfirmCriticalFirst(confirmation);
    batch.RequestClose();
    batch.WaitForExit();
    batch.TerminateSurvivors(confirmation);
    return batch.Outcomes();
}

}  // namespace qr
