// Test helper: a visible top-level window that closes on WM_CLOSE, or with
// --ignore-close says "close ignored" and stays. Ends by itself after 60 s.
#include <cstring>

#include "helper_window.h"

int main(int argc, char** argv) {
    const bool ignore = argc > 1 && std::strcmp(argv[1], "--ignore-close") == 0;
    return qr::helper::RunHelperWindow({ignore ? qr::helper::OnClose::Ignore : qr::helper::OnClose::Close, 0}, true);
}
