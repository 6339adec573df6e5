#include "platform/windows/stop_requests.h"

#include <windows.h>

#include <atomic>

namespace qr::platform::windows_impl {
namespace {

// The live watcher's event, for the handlers (null: none).
std::atomic<HANDLE> stopEvent{nullptr};

// The system ends the process as soon as a console close or session-end
// handler returns; holding on lets the run write its end rows first. The
// process's own exit ends the hold earlier.
constexpr DWORD kEndingHold = 20000;

constexpr wchar_t kWindowClass[] = L"VelmorQuietreaperStopRequests";
// Posted by the watcher's end: the hidden window goes and its thread ends.
constexpr UINT kQuitWindow = WM_APP + 1;

void RequestStop() {
    if (HANDLE event = stopEvent.load()) SetEvent(event);
}

BOOL WINAPI OnConsoleStop(DWORD kind) {
    switch (kind) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            RequestStop();
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            RequestStop();
            Sleep(kEndingHold);
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Asked to close: the run ends, and the window with it.
            RequestStop();
            return 0;
        case WM_QUERYENDSESSION:
            RequestStop();
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) {
                RequestStop();
                Sleep(kEndingHold);
            }
            return 0;
        case kQuitWindow:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The hidden window's thread: it makes the window, says so through ready
// (with the window, or null when it could not be made) and runs its loop.
struct WindowStart {
    HANDLE ready;
    HWND window = nullptr;
};

DWORD WINAPI RunHiddenWindow(void* parameter) {
    auto* start = static_cast<WindowStart*>(parameter);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = HiddenWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    // A second watcher of the process finds the class already there.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        SetEvent(start->ready);
        return 1;
    }
    // Top-level (not message-only), so that a search of the process's
    // windows finds it; never shown.
    HWND window = CreateWindowExW(0, kWindowClass, L"Velmor Quietreaper Scan and Kill", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    start->window = window;
    SetEvent(start->ready);
    if (window == nullptr) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// The hidden window on a thread of its own; null when it cannot be made.
HWND StartHiddenWindow() {
    WindowStart start{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (start.ready == nullptr) return nullptr;
    HANDLE thread = CreateThread(nullptr, 0, RunHiddenWindow, &start, 0, nullptr);
    if (thread == nullptr) {
        CloseHandle(start.ready);
        return nullptr;
    }
    WaitForSingleObject(start.ready, INFINITE);
    CloseHandle(start.ready);
    // Not waited for at the end: a thread holding on for a session's end
    // must not hold up the run it waits for.
    CloseHandle(thread);
    return start.window;
}

class WindowsStopRequests final : public StopRequests {
public:
    explicit WindowsStopRequests(HANDLE event) : event_(event) {}
    ~WindowsStopRequests() override {
        if (consoleHandler_) SetConsoleCtrlHandler(OnConsoleStop, FALSE);
        if (window_ != nullptr) PostMessageW(window_, kQuitWindow, 0, 0);
        HANDLE mine = event_;
        stopEvent.compare_exchange_strong(mine, nullptr);
        CloseHandle(event_);
    }

    bool Install(bool hiddenWindow) {
        HANDLE expected = nullptr;
        if (!stopEvent.compare_exchange_strong(expected, event_)) return false;
        consoleHandler_ = SetConsoleCtrlHandler(OnConsoleStop, TRUE) != 0;
        if (hiddenWindow) window_ = StartHiddenWindow();
        return consoleHandler_ || window_ != nullptr;
    }

    bool WaitFor(std::chrono::milliseconds limit) override {
        return WaitForSingleObject(event_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    }

private:
    HANDLE event_;
    bool consoleHandler_ = false;
    HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<StopRequests> WatchStopRequests(bool hiddenWindow) {
    // Manual reset: once set, every later wait returns at once.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) return nullptr;
    auto watcher = std::make_unique<WindowsStopRequests>(event);
    if (!watcher->Install(hiddenWindow)) return nullptr;
    return watcher;
}

}  // namespace qr::platform::windows_impl
