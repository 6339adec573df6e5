#pragma once
// The top-level window the Windows test helpers own: WM_CLOSE, the polite
// close request there, reaches a process through its top-level windows.

#include <windows.h>

#include <cstdio>

namespace qr::helper {

// What the window does with WM_CLOSE.
enum class OnClose { Close, CloseAfterDelay, Ignore };

struct WindowBehaviour {
    OnClose onClose = OnClose::Close;
    DWORD delayMs = 0;  // for CloseAfterDelay
};

inline WindowBehaviour& Behaviour() {
    static WindowBehaviour behaviour;  // one window per helper process
    return behaviour;
}

inline void Say(const char* line) {
    std::fputs(line, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

inline LRESULT CALLBACK HelperWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            if (Behaviour().onClose == OnClose::Ignore) {
                Say("close ignored");
                return 0;
            }
            if (Behaviour().onClose == OnClose::CloseAfterDelay) Sleep(Behaviour().delayMs);
            DestroyWindow(window);
            return 0;
        case WM_TIMER:  // the 60 s limit: a crashed test never leaves it behind
            PostQuitMessage(3);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Creates the window (shown when visible), says "ready" and runs the
// message loop; the exit code is 0 after a close, 3 after the time limit.
inline int RunHelperWindow(const WindowBehaviour& behaviour, bool visible) {
    Behaviour() = behaviour;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HelperWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QrTestHelperWindow";
    if (RegisterClassA(&windowClass) == 0) return 4;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "qr test helper", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                  120, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return 4;
    if (visible) ShowWindow(window, SW_SHOWNORMAL);
    SetTimer(window, 1, 60000, nullptr);
    Say("ready");
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace qr::helper
