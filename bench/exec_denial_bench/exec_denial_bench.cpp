// Denial at exec: what it costs the machine's other execs, and how soon a
// listed one is refused. Prints, from one run:
//  - a loop of fork, exec and wait of /bin/true with denial active (one
//    listed name marked in a scratch folder, the program folders watched)
//    against the same loop without it, in alternating blocks;
//  - the median time from execve of a marked file to its EPERM against the
//    median fork, exec and wait of /bin/true.
// Needs root; every child is reaped, the scratch folder removed.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/exec_denial.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration span) { return std::chrono::duration<double, std::micro>(span).count(); }

// One fork, exec and wait of path; its time in microseconds.
double RunOnce(const char* path) {
    char* argv[] = {const_cast<char*>(path), nullptr};
    char* envp[] = {nullptr};
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execve(path, argv, envp);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return Micros(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// In a child, so that a failed denial never replaces this program: the
// median of count execve calls of path that each fail, or -1.
double MedianRefusal(const std::string& path, int count) {
    int report[2];
    if (pipe(report) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        char* envp[] = {nullptr};
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            execve(path.c_str(), argv, envp);
            const double spent = Micros(Clock::now() - start);
            if (errno != EPERM) _exit(2);
            times.push_back(spent);
        }
        const double median = Median(times);
        [[maybe_unused]] auto written = write(report[1], &median, sizeof median);
        _exit(0);
    }
    close(report[1]);
    double median = -1;
    if (read(report[0], &median, sizeof median) != static_cast<ssize_t>(sizeof median)) median = -1;
    close(report[0]);
    waitpid(child, nullptr, 0);
    return median;
}

}  // namespace

int main() {
    if (geteuid() != 0) {
        std::fprintf(stderr, "exec_denial_bench: needs root\n");
        return 2;
    }
    const fs::path scratch = fs::temp_directory_path() / ("qr-deny-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string name = "qr-deny-bench-probe-" + std::to_string(getpid());
    fs::copy_file("/bin/true", scratch / name);
    std::vector<std::string> folders = qr::platform::ProgramFolders();
    folders.push_back(scratch.string());

    constexpr int kBlocks = 40;
    constexpr int kPerBlock = 50;
    std::vector<double> without;
    std::vector<double> with;
    double totalWithout = 0;
    double totalWith = 0;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kPerBlock; ++i) {
            without.push_back(RunOnce("/bin/true"));
            totalWithout += without.back();
        }
        auto opened = qr::platform::OpenExecDenial({folders, {name}}, {});
        if (!opened.denial) {
            std::fprintf(stderr, "exec_denial_bench: denial not available (%s)\n", opened.reason.c_str());
            fs::remove_all(scratch);
            return 2;
        }
        for (int i = 0; i < kPerBlock; ++i) {
            with.push_back(RunOnce("/bin/true"));
            totalWith += with.back();
        }
    }
    auto opened = qr::platform::OpenExecDenial({folders, {name}}, {});
    const double refusal = opened.denial ? MedianRefusal((scratch / name).string(), 2000) : -1;
    opened.denial.reset();
    fs::remove_all(scratch);

    const double medianWithout = Median(without);
    const double medianWith = Median(with);
    std::printf("fork+exec+wait /bin/true without denial: median %.1f us, mean %.1f us (%zu runs)\n", medianWithout,
                totalWithout / without.size(), without.size());
    std::printf("fork+exec+wait /bin/true with denial:    median %.1f us, mean %.1f us (%zu runs)\n", medianWith,
                totalWith / with.size(), with.size());
    std::printf("execve of a marked file to EPERM:        median %.1f us (2000 runs)\n", refusal);
    std::printf("ratio with/without denial (mean):        %.3f (target <= 1.02)\n", totalWith / totalWithout);
    std::printf("ratio with/without denial (median):      %.3f\n", medianWith / medianWithout);
    std::printf("ratio refusal / fork+exec+wait of true:  %.3f (target <= 0.5)\n", refusal / medianWithout);
    return refusal < 0 ? 1 : 0;
}
