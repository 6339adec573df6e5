// Test helper: loads the libraries named after --load, says "ready" and
// exits 0 on WM_CLOSE to its hidden window. Ends by itself after 60 s.
#include <cstring>

#include "helper_window.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc && LoadLibraryA(argv[++i]) == nullptr) {
            std::printf("cannot load: error %lu\n", GetLastError());
            return 2;
        }
    }
    return qr::helper::RunHelperWindow({qr::helper::OnClose::Close, 0}, false);
}
