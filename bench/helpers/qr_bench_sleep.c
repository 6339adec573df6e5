/* Benchmark helper: a windowless process that does nothing for as long as
 * the benchmark that started it runs. It ends with its parent (named by the
 * first argument) and after half an hour at the latest, so that no run
 * leaves it behind. Linked statically to keep thousands of them cheap. */
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    /* The parent may have ended before the line above took effect. */
    if (argc > 1 && getppid() != (pid_t)atol(argv[1])) return 1;
    alarm(1800);
    for (;;) pause();
}
