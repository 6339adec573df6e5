#pragma once
// Suspend and Resume over the selected rows: each process is stopped or let
// go on through its identity as listed, and each gets its line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/suspend_texts.h"

namespace qr {

namespace platform {
class Processes;
}

struct SuspendTarget {
    std::uint32_t processId = 0;
    std::uint64_t startTime = 0;  // the identity the row was listed with
    std::string name;
};

// Suspends or resumes every target in order; report gets one line each (the
// output pane's and the event log's). Notes what it changed in suspended.
void SuspendOrResume(platform::Processes& processes, SuspendAction action, const std::vector<SuspendTarget>& targets,
                     SuspendedProcesses& suspended, const std::function<void(const std::string&)>& report);

}  // namespace qr
