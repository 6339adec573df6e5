// Test helper: a windowless process that makes itself non-dumpable, as
// agents holding keys do, so that its user may no longer read its
// executable link or open file list; then it waits and exits 0 on SIGTERM.
// Ends by itself after 60 s so a crashed test never leaves it behind.
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main() {
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) return 4;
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
