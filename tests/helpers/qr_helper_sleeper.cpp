// Test helper: a windowless process that waits and exits 0 on SIGTERM (the
// polite close request). Ends by itself after 60 s so a crashed test never
// leaves it behind.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    timespec limit{60, 0};
    int signal = sigtimedwait(&set, nullptr, &limit);
    return signal == SIGTERM ? 0 : 3;
}
