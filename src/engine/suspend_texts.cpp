#include "engine/suspend_texts.h"

namespace qr {

std::string SuspendedLine(SuspendAction action, const std::string& name, std::uint32_t processId) {
    return "Process " + name + " (Id: " + std::to_string(processId) + ")" +
           (action == SuspendAction::Suspend ? " Suspended" : " Resumed");
}

std::string SuspendFailedLine(SuspendAction action, const std::string& name, std::uint32_t processId,
                              const std::string& reason) {
    return std::string(action == SuspendAction::Suspend ? "Unable to Suspend" : "Unable to Resume") + " Process " +
           name + " (Id: " + std::to_string(processId) + ") - Reason: " + reason;
}

}  // namespace qr
