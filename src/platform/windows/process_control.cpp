#include "platform/windows/process_control.h"

#include "platform/windows/process_error.h"
#include "platform/windows/processes.h"

namespace qr::platform::windows_impl {
namespace {

class WindowsProcessBatch final : public ProcessBatch {
public:
    ProcessResult<ControlledProcess*> add(std::uint32_t id, std::uint64_t expectedStartTime) override {
        auto opened = openWindowsProcess(id, kControlAccess, true);
        if (!opened) return ProcessResult<ControlledProcess*>::Failure(opened.error());
        if (expectedStartTime != 0 && (*opened)->startTime() != expectedStartTime)
            return ProcessResult<ControlledProcess*>::Failure(processError(ERROR_INVALID_PARAMETER));
        members_.push_back(std::move(*opened));
        return static_cast<ControlledProcess*>(members_.back().get());
    }

    void requestCloseAll() override {
        std::vector<std::uint32_t> ids;
        for (const auto& member : members_)
            if (member) ids.push_back(member->id());
        if (!ids.empty()) postCloseToWindowsOf(std::move(ids));
    }

    std::vector<bool> waitForAllExit(std::chrono::milliseconds limit, const ExitNotice& onExit) override {
        std::vector<ControlledProcess*> live;
        for (const auto& member : members_)
            if (member) live.push_back(member.get());
        return WaitForAllInTurn(live, limit, onExit);
    }

    void release(ControlledProcess* member) override {
        for (auto& kept : members_)
            if (kept && static_cast<ControlledProcess*>(kept.get()) == member) kept.reset();
    }

private:
    std::vector<std::unique_ptr<WindowsProcessHandle>> members_;  // null once released
};

}  // namespace

ProcessResult<ControlledProcessPtr> WindowsProcessControl::openForControl(std::uint32_t id) {
    auto opened = openWindowsProcess(id, kControlAccess, true);
    if (!opened) return ProcessResult<ControlledProcessPtr>::Failure(opened.error());
    return ControlledProcessPtr(std::move(*opened));
}

std::unique_ptr<ProcessBatch> WindowsProcessControl::newBatch() { return std::make_unique<WindowsProcessBatch>(); }

void WindowsProcessControl::requestWindowsClose(std::uint32_t id) { postCloseToWindows(id); }

}  // namespace qr::platform::windows_impl
