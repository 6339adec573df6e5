#include "platform/windows/stop_requests.h"

#include <windows.h>

#include <atomic>

namespace qr::platform::windows_impl {
namespace {

// The watcher's event, for the console's handler (null: none).
std::atomic<HANDLE> stopEvent{nullptr};

BOOL WINAPI OnConsoleStop(DWORD kind) {
    switch (kind) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            if (HANDLE event = stopEvent.load()) SetEvent(event);
            return TRUE;
        default:
            return FALSE;
    }
}

class WindowsStopRequests final : public StopRequests {
public:
    explicit WindowsStopRequests(HANDLE event) : event_(event) {}
    ~WindowsStopRequests() override {
        if (installed_) SetConsoleCtrlHandler(OnConsoleStop, FALSE);
        HANDLE mine = event_;
        stopEvent.compare_exchange_strong(mine, nullptr);
        CloseHandle(event_);
    }

    bool Install() {
        HANDLE expected = nullptr;
        if (!stopEvent.compare_exchange_strong(expected, event_)) return false;
        installed_ = SetConsoleCtrlHandler(OnConsoleStop, TRUE) != 0;
        return installed_;
    }

    bool WaitFor(std::chrono::milliseconds limit) override {
        return WaitForSingleObject(event_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    }

private:
    HANDLE event_;
    bool installed_ = false;
};

}  // namespace

std::unique_ptr<StopRequests> WatchConsoleStops() {
    // Manual reset: once set, every later wait returns at once.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) return nullptr;
    auto watcher = std::make_unique<WindowsStopRequests>(event);
    if (!watcher->Install()) return nullptr;
    return watcher;
}

}  // namespace qr::platform::windows_impl
