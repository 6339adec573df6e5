#pragma once
// Ending processes on Windows: WM_CLOSE to their windows, one walk over the
// top-level windows for a whole batch, and TerminateProcess.

#include "platform/process_control.h"

namespace qr::platform::windows_impl {

class WindowsProcessControl final : public ProcessControl {
public:
    ProcessResult<ControlledProcessPtr> openForControl(std::uint32_t id) override;
    std::unique_ptr<ProcessBatch> newBatch() override;
    void requestWindowsClose(std::uint32_t id) override;
};

}  // namespace qr::platform::windows_impl
