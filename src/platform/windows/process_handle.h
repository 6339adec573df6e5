#pragma once
// A process opened on Windows: a process handle from OpenProcess.

#include <windows.h>

#include <vector>

#include "platform/process_handle.h"

namespace qr::platform::windows_impl {

class WindowsProcessHandle final : public ProcessHandle, public ControlledProcess {
public:
    WindowsProcessHandle(std::uint32_t id, HANDLE handle);
    ~WindowsProcessHandle() override;

    std::uint32_t id() const override { return id_; }
    // The creation FILETIME: two processes that share an id differ in it.
    std::uint64_t startTime() const override { return startTime_; }

    ProcessResult<std::string> imagePath() override;
    // Every process opened here has an image path: not supported.
    ProcessResult<std::string> nameWithoutImage() override;
    ProcessResult<bool> isWow64() override;
    ProcessResult<std::uint32_t> handleCount() override;
    ProcessResult<MemoryCounters> memoryCounters() override;
    ProcessResult<std::string> owner() override;
    ProcessResult<ProcessTimes> times() override;

    void requestClose() override;
    WaitOutcome waitForExit(std::chrono::milliseconds limit) override;
    ProcessResult<ExitState> exitState() override;
    // With the code the process shows while it runs (STILL_ACTIVE).
    ProcessStatus terminate() override;

private:
    std::uint32_t id_;
    HANDLE handle_;
    std::uint64_t startTime_ = 0;
};

// Posts WM_CLOSE to every top-level window of the process (hidden ones too).
void postCloseToWindows(std::uint32_t id);
// The same for several processes with one walk over the top-level windows.
void postCloseToWindowsOf(std::vector<std::uint32_t> ids);

}  // namespace qr::platform::windows_impl
