// Test helper: its first act, before main, creates the file that the
// environment variable QR_PROBE_FILE names, so a test can tell whether any
// of its code ran. Prints "ran" and exits 0.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void MarkThatItRan() {
    if (const char* file = std::getenv("QR_PROBE_FILE")) {
        const int fd = open(file, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) close(fd);
    }
}

int main() {
    std::puts("ran");
    return 0;
}
