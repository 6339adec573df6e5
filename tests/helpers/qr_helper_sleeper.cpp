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
    // A stop and continue (suspend and resume) interrupts the wait: it goes
    // on until the 60 s have passed.
    const time_t end = time(nullptr) + 60;
    int signal = -1;
    for (time_t now = time(nullptr); now < end && signal < 0; now = time(nullptr)) {
        timespec limit{end - now, 0};
        signal = sigtimedwait(&set, nullptr, &limit);
    }
    return signal == SIGTERM ? 0 : 3;
}
