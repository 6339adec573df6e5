// Test helper: a windowless process that ignores SIGTERM, so only SIGKILL
// ends it. Ends by itself after 60 s.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main() {
    signal(SIGTERM, SIG_IGN);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int second = 0; second < 60; ++second) sleep(1);
    return 3;
}
