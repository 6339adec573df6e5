// Test helper: a process tree. Started with a fan-out F (default 2), it
// starts F children, each of which starts F grandchildren; given a second
// program (a copy of this one under another name), the descendants run
// that one, so that they have a name of their own. Every process
// of the tree waits and exits 0 on SIGTERM (the polite close request); each
// ends by itself after 60 s so a crashed test never leaves it behind. Once
// the whole tree runs, the first prints "tree" with the ids of the others
// on one line, then "ready".
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int WaitForClose(const sigset_t& set) {
    const time_t end = time(nullptr) + 60;
    int signal = -1;
    for (time_t now = time(nullptr); now < end && signal < 0; now = time(nullptr)) {
        timespec limit{end - now, 0};
        signal = sigtimedwait(&set, nullptr, &limit);  // a stop and continue interrupts it
    }
    return signal == SIGTERM ? 0 : 3;
}

// Starts fanOut children below this process, depth levels deep; each
// descendant writes its id into report.
void StartChildren(int fanOut, int depth, int report, const sigset_t& set, const char* program) {
    if (depth == 0) return;
    for (int i = 0; i < fanOut; ++i) {
        const pid_t child = fork();
        if (child != 0) continue;
        const pid_t self = getpid();
        if (write(report, &self, sizeof self) != sizeof self) _exit(4);
        if (program != nullptr) {
            char levels[16], fan[16], fd[16];
            std::snprintf(levels, sizeof levels, "%d", depth - 1);
            std::snprintf(fan, sizeof fan, "%d", fanOut);
            std::snprintf(fd, sizeof fd, "%d", report);
            execl(program, program, "--child", levels, fan, fd, static_cast<char*>(nullptr));
            _exit(7);
        }
        StartChildren(fanOut, depth - 1, report, set, nullptr);
        _exit(WaitForClose(set));
    }
}

}  // namespace

int main(int argc, char** argv) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        StartChildren(std::atoi(argv[3]), std::atoi(argv[2]), std::atoi(argv[4]), set, argv[0]);
        return WaitForClose(set);
    }
    const int fanOut = argc > 1 ? std::atoi(argv[1]) : 2;
    const char* program = argc > 2 ? argv[2] : nullptr;
    int report[2];
    if (pipe(report) != 0) return 5;
    StartChildren(fanOut, 2, report[1], set, program);
    const int count = fanOut + fanOut * fanOut;
    std::printf("tree");
    for (int i = 0; i < count; ++i) {
        pid_t id = 0;
        if (read(report[0], &id, sizeof id) != sizeof id) return 6;
        std::printf(" %d", static_cast<int>(id));
    }
    std::printf("\nready\n");
    std::fflush(stdout);
    return WaitForClose(set);
}
