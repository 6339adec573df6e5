// Test helper: a process that loads the shared objects named after --load,
// optionally makes itself undumpable (--undumpable: then only a privileged
// reader may look into its memory maps), says "ready" and waits for SIGTERM.
// Ends by itself after 60 s so a crashed test never leaves it behind.
#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--undumpable") == 0) {
            prctl(PR_SET_DUMPABLE, 0);
        } else if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc) {
            if (dlopen(argv[++i], RTLD_NOW | RTLD_LOCAL) == nullptr) {
                std::printf("cannot load: %s\n", dlerror());
                return 2;
            }
        }
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    timespec limit{60, 0};
    return sigtimedwait(&set, nullptr, &limit) == SIGTERM ? 0 : 3;
}
