// Test helper: a windowless process that closes on SIGTERM, but only after
// a while (argument 1, milliseconds, default 800), as a program that saves
// its work first. Ends by itself after 60 s.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long delayMs = argc > 1 ? std::atol(argv[1]) : 800;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    timespec limit{60, 0};
    if (sigtimedwait(&set, nullptr, &limit) != SIGTERM) return 3;
    timespec delay{delayMs / 1000, (delayMs % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
    return 0;
}
