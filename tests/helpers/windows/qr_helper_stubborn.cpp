// Test helper: a console process without windows, so no close request
// reaches it and only TerminateProcess ends it. Ends by itself after 60 s.
#include <windows.h>

#include <cstdio>

int main() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    Sleep(60000);
    return 3;
}
