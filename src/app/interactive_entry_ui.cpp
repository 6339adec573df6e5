#include "app/interactive_entry.h"

#include <cstdio>

namespace qr {

int RunInteractive(int, char**) {
    std::fputs("Velmor Quietreaper: no process names given; the main window is not available yet.\n", stderr);
    return 0;
}

}  // namespace qr
