// Whole-process `quietreaper --list` against `ps -e -o pid,user,comm,args`,
// with 180 and with 3000 processes on the system. The run happens in a
// process namespace of its own (through unshare), so the counts are exact
// whatever else the machine runs; sleepers fill the namespace up to each
// count and are killed and reaped at the end. Each command runs several
// times in turn and its median wall time counts; the ratio is the program's
// median over ps's, target at most 0.7. Each is also started for its version
// alone, which tells the cost of starting from the cost of listing. Exit
// status 3 when a target is missed or the list misses processes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 15;
constexpr const char* kInsideFlag = "--inside-namespace";
constexpr int kTargetMissed = 3;

int ProcessCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            ++count;
    }
    return count;
}

pid_t Spawn(const std::vector<std::string>& command, bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv;
    std::vector<std::string> texts = command;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Output lines of a command (the list's own check).
int OutputLines(const std::vector<std::string>& command) {
    std::string line = "'" + command[0] + "'";
    for (std::size_t i = 1; i < command.size(); ++i) line += " '" + command[i] + "'";
    FILE* pipe = popen((line + " | wc -l").c_str(), "r");
    if (pipe == nullptr) return -1;
    int lines = -1;
    if (std::fscanf(pipe, "%d", &lines) != 1) lines = -1;
    pclose(pipe);
    return lines;
}

// Median wall time in milliseconds of running command to its end.
double MedianMilliseconds(const std::vector<std::string>& command, std::vector<double>& times) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(command, true);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

class Sleepers {
public:
    ~Sleepers() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    // Starts sleepers until the system runs count processes (at most 5000 more).
    void FillTo(int count) {
        for (int started = 0; ProcessCount() < count && started < 5000; ++started) {
            const pid_t pid = Spawn({"sleep", "100000"}, true);
            if (pid <= 0) break;
            pids_.push_back(pid);
        }
    }

private:
    std::vector<pid_t> pids_;
};

bool MeasureAt(int count, Sleepers& sleepers, const std::string& program) {
    sleepers.FillTo(count);
    usleep(200000);  // the last sleepers reach their wait
    const int running = ProcessCount();
    const std::vector<std::string> list = {program, "--list"};
    const std::vector<std::string> ps = {"ps", "-e", "-o", "pid,user,comm,args"};
    // The same programs asked only for their version: what starting costs
    // (loading, linking, the libraries' own set-up) before any listing.
    const std::vector<std::string> listStart = {program, "--version"};
    const std::vector<std::string> psStart = {"ps", "--version"};
    std::vector<double> listTimes, psTimes, listStartTimes, psStartTimes;
    double listMs = 0, psMs = 0, listStartMs = 0, psStartMs = 0;
    for (int i = 0; i < kRuns; ++i) {
        listMs = MedianMilliseconds(list, listTimes);
        psMs = MedianMilliseconds(ps, psTimes);
        listStartMs = MedianMilliseconds(listStart, listStartTimes);
        psStartMs = MedianMilliseconds(psStart, psStartTimes);
    }
    // The list shows every process but the list itself is one of them, as is ps.
    const int listed = OutputLines(list);
    const double ratio = listMs / psMs;
    std::printf("--list with %d processes: quietreaper %.2f ms, ps %.2f ms, ratio %.2f (target <= 0.7); "
                "%d lines listed\n",
                running, listMs, psMs, ratio, listed);
    std::printf("  start alone (--version): quietreaper %.2f ms, ps %.2f ms; the listing past it: quietreaper "
                "%.2f ms, ps %.2f ms, ratio %.2f\n",
                listStartMs, psStartMs, listMs - listStartMs, psMs - psStartMs,
                (listMs - listStartMs) / (psMs - psStartMs));
    bool ok = ratio <= 0.7;
    if (listed + 8 < running) {
        std::printf("  the list misses processes: %d lines for %d processes\n", listed, running);
        ok = false;
    }
    return ok;
}

int Inside(const std::string& program) {
    Sleepers sleepers;
    bool ok = true;
    for (int count : {180, 3000}) ok = MeasureAt(count, sleepers, program) && ok;
    return ok ? 0 : kTargetMissed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 && std::strcmp(argv[1], kInsideFlag) != 0 ? argv[1] : QR_PROGRAM_PATH;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kInsideFlag) == 0) return Inside(program);

    // A private process namespace, as root or through a user namespace.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    for (const std::vector<std::string>& prefix :
         {std::vector<std::string>{"unshare", "--pid", "--fork", "--mount-proc"},
          std::vector<std::string>{"unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"}}) {
        std::vector<std::string> command = prefix;
        command.insert(command.end(), {self, program, kInsideFlag});
        const pid_t pid = Spawn(command, false);
        int status = 0;
        // Anything else is unshare's own failure: the next way is tried.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
            (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kTargetMissed))
            return WEXITSTATUS(status);
    }
    std::printf("no private process namespace could be made: measured among the machine's own processes\n");
    return Inside(program);
}
