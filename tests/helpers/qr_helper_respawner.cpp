// Test helper: starts the program named by its argument as its child and
// starts it again each time it dies, printing "child PID" for every start.
// Ends on SIGTERM (taking its child along), after 100 starts, or after 60 s,
// so a crashed test never leaves it behind; the child dies with it. The
// child's output is dropped.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

pid_t StartChild(char* program) {
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Only this helper's own lines on its output.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* argv[] = {program, nullptr};
        execv(program, argv);
        _exit(127);
    }
    if (child > 0) {
        std::printf("child %d\n", static_cast<int>(child));
        std::fflush(stdout);
    }
    return child;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGCHLD);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    pid_t child = StartChild(argv[1]);
    const time_t end = time(nullptr) + 60;
    for (int starts = 1; child > 0 && time(nullptr) < end;) {
        timespec limit{1, 0};
        const int signal = sigtimedwait(&set, nullptr, &limit);
        if (signal == SIGTERM) break;
        if (signal != SIGCHLD) continue;
        if (waitpid(child, nullptr, WNOHANG) != child) continue;
        if (++starts > 100) return 0;
        child = StartChild(argv[1]);
    }
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 0;
}
