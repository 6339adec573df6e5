// Test helper: closes on WM_CLOSE to its hidden window, but only after a
// while (argument 1, milliseconds, default 800), as a program that saves its
// work first. Ends by itself after 60 s.
#include <cstdlib>

#include "helper_window.h"

int main(int argc, char** argv) {
    const long delayMs = argc > 1 ? std::atol(argv[1]) : 800;
    return qr::helper::RunHelperWindow({qr::helper::OnClose::CloseAfterDelay, static_cast<DWORD>(delayMs)}, false);
}
