// Test helper: a process tree. Started with a fan-out F (default 2), it
// starts F children, each of which starts F grandchildren, all running this
// program. Every process of the tree owns a hidden top-level window and
// exits 0 on WM_CLOSE to it (the polite close request); each ends by itself
// after 60 s so a crashed test never leaves it behind. Once the whole tree
// runs, the first prints "tree" with the ids of the others on one line,
// then "ready".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

LRESULT CALLBACK TreeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_TIMER:  // the 60 s limit
            PostQuitMessage(3);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND CreateTreeWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TreeWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QrTestHelperTreeWindow";
    if (RegisterClassA(&windowClass) == 0) return nullptr;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "qr test helper tree", WS_OVERLAPPEDWINDOW, 10, 10,
                                  200, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window != nullptr) SetTimer(window, 1, 60000, nullptr);
    return window;
}

int RunWindow() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

// Starts fanOut children, depth levels below this process, each told where
// to report its id.
bool StartChildren(int fanOut, int depth, HANDLE report) {
    if (depth == 0) return true;
    char program[MAX_PATH];
    if (GetModuleFileNameA(nullptr, program, MAX_PATH) == 0) return false;
    for (int i = 0; i < fanOut; ++i) {
        std::string command = std::string("\"") + program + "\" --child " + std::to_string(depth - 1) + " " +
                              std::to_string(fanOut) + " " +
                              std::to_string(static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(report)));
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;  // none: only the report pipe is passed on
        PROCESS_INFORMATION started{};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
            return false;
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        const int depth = std::atoi(argv[2]);
        const int fanOut = std::atoi(argv[3]);
        HANDLE report = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::strtoull(argv[4], nullptr, 10)));
        HWND window = CreateTreeWindow();
        if (window == nullptr || !StartChildren(fanOut, depth, report)) return 4;
        const DWORD self = GetCurrentProcessId();
        DWORD written = 0;
        if (!WriteFile(report, &self, sizeof self, &written, nullptr) || written != sizeof self) return 4;
        return RunWindow();
    }
    const int fanOut = argc > 1 ? std::atoi(argv[1]) : 2;
    // The tree's processes get the report pipe and nothing of this one's
    // standard handles, which the test reads to their end.
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        SetHandleInformation(GetStdHandle(which), HANDLE_FLAG_INHERIT, 0);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return 5;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HWND window = CreateTreeWindow();
    if (window == nullptr || !StartChildren(fanOut, 2, writeEnd)) return 5;
    const int count = fanOut + fanOut * fanOut;
    std::printf("tree");
    for (int i = 0; i < count; ++i) {
        DWORD id = 0, read = 0;
        if (!ReadFile(readEnd, &id, sizeof id, &read, nullptr) || read != sizeof id) return 6;
        std::printf(" %lu", static_cast<unsigned long>(id));
    }
    std::printf("\nready\n");
    std::fflush(stdout);
    return RunWindow();
}
