// The windowed program's CPU with its live list refreshed every second,
// against htop refreshing every second in a terminal of tmux, side by side
// over the same 60 s and so over the same processes: 3000 extra sleeping
// ones (QR_BENCH_LIVE_HELPERS sets another number) beside the machine's.
// Run it with tests/with_xvfb.sh: the program's window shows on that
// display. Each one's CPU (user and system, all threads) comes from
// /proc/PID/stat; the ratio is the program's over htop's, target <= 1.0.
// The display servers' CPU (the X server for the program, the tmux server
// for htop) is printed apart. Exit status 3 when the target is missed.
//
// Both run with settings of their own in a temporary folder; tmux runs on a
// socket of its own, and everything started is ended by its id.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_processes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kTargetMissed = 3;
constexpr int kSeconds = 60;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Stat {
    std::string name;
    int parent = 0;
    double cpuSeconds = 0;  // user + system, every thread
};

bool ReadStat(pid_t pid, Stat& stat) {
    const std::string text = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    stat.name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    std::vector<std::string> fields;
    while (rest >> field && fields.size() < 13) fields.push_back(field);
    if (fields.size() < 13) return false;
    stat.parent = std::atoi(fields[1].c_str());
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    stat.cpuSeconds = (std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr)) / ticks;
    return true;
}

double CpuOf(pid_t pid) {
    Stat stat;
    return pid > 0 && ReadStat(pid, stat) ? stat.cpuSeconds : 0;
}

int ProcessCount() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        count += !name.empty() && std::all_of(name.begin(), name.end(), ::isdigit);
    }
    return count;
}

// The process named name whose parent is parent (the first found), or 0.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.empty() || !std::all_of(id.begin(), id.end(), ::isdigit)) continue;
        Stat stat;
        if (ReadStat(std::atoi(id.c_str()), stat) && stat.parent == parent && stat.name == name)
            return std::atoi(id.c_str());
    }
    return 0;
}

pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
    envText.insert(envText.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& line : envText) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int RunToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    const pid_t pid = Spawn(command, environment);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends pid (SIGTERM, SIGKILL after 10 s) and reaps it when it is a child.
void EndAndReap(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid || kill(pid, 0) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, WNOHANG);
}

}  // namespace

int main() {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "live_cpu_bench: no display (run it under tests/with_xvfb.sh)\n");
        return 1;
    }
    const char* count = std::getenv("QR_BENCH_LIVE_HELPERS");
    const int extra = count != nullptr ? std::atoi(count) : 3000;
    std::string pattern = (fs::temp_directory_path() / "qr_live_cpu_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path folder = pattern;
    for (const char* sub : {"config", "data", "home"}) fs::create_directories(folder / sub);
    const std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + (folder / "config").string(), "PROGRAMDATA=" + (folder / "data").string(),
        "QR_POLKIT_ACTIONS_DIR=" + (folder / "config").string(), "HOME=" + (folder / "home").string(),
        // Port 1 on the loopback refuses: the update check ends at once.
        "http_proxy=http://127.0.0.1:1", "no_proxy=127.0.0.1", "HTTP_PROXY=", "all_proxy=", "ALL_PROXY=",
        "TERM=xterm-256color"};
    int status = 1;
    if (RunToEnd({QR_PROGRAM_PATH, "--install"}, environment) != 0) {
        std::fprintf(stderr, "live_cpu_bench: --install failed\n");
    } else {
        qr::bench::ProcessSet helpers(QR_BENCH_HELPER, {std::to_string(getpid())}, extra,
                                      qr::bench::StartedOutput::Discarded);
        const std::string socket = "qr_live_cpu_bench_" + std::to_string(getpid());
        const pid_t program = Spawn({QR_PROGRAM_PATH}, environment);
        const int tmuxStarted = RunToEnd({"tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", "200",
                                          "-y", "50", "exec htop -d 10"},
                                         environment);
        // The tmux server runs apart from its client; its pane runs htop.
        std::this_thread::sleep_for(std::chrono::seconds(10));  // both up, the first full reads done
        pid_t tmuxServer = 0, htop = 0;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string id = entry.path().filename().string();
            if (id.empty() || !std::all_of(id.begin(), id.end(), ::isdigit)) continue;
            const std::string line = ReadText(entry.path() / "cmdline");
            if (line.find(socket) != std::string::npos && line.rfind("tmux", 0) == 0) tmuxServer = std::atoi(id.c_str());
        }
        if (tmuxServer > 0) htop = ChildNamed(tmuxServer, "htop");
        const pid_t xServer = ChildNamed(getppid(), "Xvfb");
        if (program <= 0 || waitpid(program, nullptr, WNOHANG) != 0 || tmuxStarted != 0 || htop <= 0) {
            std::fprintf(stderr, "live_cpu_bench: program %d, tmux %d, htop %d did not come up\n", program,
                         tmuxStarted, htop);
        } else {
            const int running = ProcessCount();
            const double program0 = CpuOf(program), htop0 = CpuOf(htop), x0 = CpuOf(xServer), tmux0 = CpuOf(tmuxServer);
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double programCpu = CpuOf(program) - program0, htopCpu = CpuOf(htop) - htop0;
            const double xCpu = CpuOf(xServer) - x0, tmuxCpu = CpuOf(tmuxServer) - tmux0;
            const double ratio = programCpu / htopCpu;
            std::printf("%d processes (%d extra), %.1f s, refresh every 1 s\n", running, extra, wall);
            std::printf("quietreaper %.2f s CPU (%.2f %% of a core), htop %.2f s (%.2f %%): ratio %.2f (target <= "
                        "1.00: %s)\n",
                        programCpu, 100 * programCpu / wall, htopCpu, 100 * htopCpu / wall, ratio,
                        ratio <= 1.0 ? "met" : "MISSED");
            std::printf("display servers: Xvfb %.2f s (%.2f %%), tmux %.2f s (%.2f %%); with them: ratio %.2f\n", xCpu,
                        100 * xCpu / wall, tmuxCpu, 100 * tmuxCpu / wall, (programCpu + xCpu) / (htopCpu + tmuxCpu));
            status = ratio <= 1.0 ? 0 : kTargetMissed;
        }
        RunToEnd({"tmux", "-L", socket, "kill-server"}, environment);
        EndAndReap(htop);
        EndAndReap(tmuxServer);
        EndAndReap(program);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
