#pragma once
// Ending processes on Linux: the close request and the wait for many
// processes at once, with one look at the display's windows for all of them
// and one poll over all their pidfds.

#include <chrono>
#include <memory>
#include <vector>

#include "platform/linux/process_handle.h"
#include "platform/process_control.h"

namespace qr::platform::linux_impl {

// Asks each process to close: WM_DELETE_WINDOW to its windows that take it,
// SIGTERM (the platform's standard close request) to a process without one
// or when the display does not answer in time.
void requestCloseBatch(const std::vector<LinuxProcessHandle*>& handles, XConnector& connector);

// Waits until every process has exited or limit has passed; element i tells
// whether handles[i] exited. onExit, when given, hears i as soon as
// handles[i] is seen to have exited.
std::vector<bool> waitForExitBatch(const std::vector<LinuxProcessHandle*>& handles, std::chrono::milliseconds limit,
                                   const ExitNotice& onExit);

class LinuxProcessControl final : public ProcessControl {
public:
    explicit LinuxProcessControl(ProcessContext& context);

    ProcessResult<ControlledProcessPtr> openForControl(std::uint32_t id) override;
    std::unique_ptr<ProcessBatch> newBatch() override;
    void requestWindowsClose(std::uint32_t id) override;

private:
    ProcessContext& context_;
};

}  // namespace qr::platform::linux_impl
