// The windowed program's start against a bare frame holding a list control
// (bare_list_frame.cpp), both built by this tree and started the same way on
// the display DISPLAY names (run it under tests/with_xvfb.sh, which has no
// window manager: top-level windows are the root window's own children).
//
// Each program starts N times in turn (default 10, or the first argument),
// after one start each that is not counted. A second argument names another
// build of the program to start in place of this tree's (a copy kept from
// before a change, measured against the same reference).
// Per start: the time from the exec to the X server reporting the main
// window mapped (a MapNotify of a top-level with the program's main title),
// and 2 s after the exec the program's resident memory, its thread count and
// the resident memory of the processes it started. Medians are reported with
// the ratios; targets: start <= 2.0x and memory <= 1.5x the reference's.
// Exit status 3 when a target is missed, 1 when a start fails.
//
// The program runs with private settings and data folders (installed once
// with --install) and its start-up update check refused at 127.0.0.1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "version.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTargetMissed = 3;
constexpr auto kMapLimit = std::chrono::seconds(30);
constexpr auto kMemoryAfter = std::chrono::seconds(2);

struct Subject {
    std::string label;
    std::string path;
    std::vector<std::string> titles;  // any of them marks the main window
};

struct StartFigures {
    double mappedMs = 0;
    double rssMb = 0;
    double childrenRssMb = 0;
    int threads = 0;
    int children = 0;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A field of /proc/PID/status ("VmRSS:", "Threads:") as a number.
long StatusField(pid_t pid, const char* field) {
    const std::string status = ReadText("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find(field);
    if (at == std::string::npos) return 0;
    return std::strtol(status.c_str() + at + std::strlen(field), nullptr, 10);
}

// Every process below pid (children, their children, ...).
std::vector<pid_t> Descendants(pid_t pid) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        const std::string stat = ReadText(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2)
            parents.emplace_back(std::stoi(name), parent);
    }
    std::vector<pid_t> found{pid};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const auto& [child, parent] : parents)
            if (parent == found[i]) found.push_back(child);
    found.erase(found.begin());
    return found;
}

std::optional<std::string> WindowTitle(Display* display, Window window) {
    // The toolkit sets the UTF-8 title and the plain one; the plain one is enough to match.
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return std::nullopt;
    std::string title(name);
    XFree(name);
    return title;
}

pid_t Spawn(const std::string& path, const std::vector<std::string>& environment) {
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
    for (const std::string& line : environment) envText.push_back(line);
    std::vector<char*> envp;
    for (std::string& line : envText) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends pid (SIGTERM, SIGKILL after 10 s) and reaps it.
void EndAndReap(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for a MapNotify of a top-level window titled one of titles.
bool AwaitMainWindowMapped(Display* display, const Subject& subject, Clock::time_point started, pid_t pid) {
    const int fd = ConnectionNumber(display);
    while (Clock::now() - started < kMapLimit) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            const std::optional<std::string> title = WindowTitle(display, event.xmap.window);
            if (title && std::find(subject.titles.begin(), subject.titles.end(), *title) != subject.titles.end())
                return true;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }
    return false;
}

std::optional<StartFigures> StartOnce(Display* display, const Subject& subject,
                                      const std::vector<std::string>& environment) {
    XSync(display, True);  // what earlier runs left is not this run's
    const Clock::time_point started = Clock::now();
    const pid_t pid = Spawn(subject.path, environment);
    if (pid <= 0) return std::nullopt;
    StartFigures figures;
    const bool mapped = AwaitMainWindowMapped(display, subject, started, pid);
    figures.mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!mapped) {
        EndAndReap(pid);
        return std::nullopt;
    }
    std::this_thread::sleep_until(started + kMemoryAfter);
    figures.rssMb = StatusField(pid, "VmRSS:") / 1024.0;
    figures.threads = static_cast<int>(StatusField(pid, "Threads:"));
    for (pid_t child : Descendants(pid)) {
        ++figures.children;
        figures.childrenRssMb += StatusField(child, "VmRSS:") / 1024.0;
    }
    EndAndReap(pid);
    return figures;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Summary {
    double mappedMs, rssMb, childrenRssMb, threads, children;
};

Summary Summarise(const std::vector<StartFigures>& runs) {
    auto median = [&](auto field) {
        std::vector<double> values;
        for (const StartFigures& run : runs) values.push_back(static_cast<double>(field(run)));
        return Median(values);
    };
    return {median([](const StartFigures& f) { return f.mappedMs; }),
            median([](const StartFigures& f) { return f.rssMb; }),
            median([](const StartFigures& f) { return f.childrenRssMb; }),
            median([](const StartFigures& f) { return f.threads; }),
            median([](const StartFigures& f) { return f.children; })};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string programPath = argc > 2 ? argv[2] : QR_PROGRAM_PATH;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_start_bench: no display (run it under tests/with_xvfb.sh)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qr_window_start_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "config");
    std::filesystem::create_directories(folder / "data");
    const std::vector<std::string> environment = {
        "XDG_CONFIG_HOME=" + (folder / "config").string(), "PROGRAMDATA=" + (folder / "data").string(),
        "QR_POLKIT_ACTIONS_DIR=" + (folder / "config").string(),
        // Port 1 on the loopback refuses: the update check ends at once.
        "http_proxy=http://127.0.0.1:1", "no_proxy=127.0.0.1", "HTTP_PROXY=", "all_proxy=", "ALL_PROXY="};
    const std::string install = "env XDG_CONFIG_HOME='" + (folder / "config").string() + "' PROGRAMDATA='" +
                                (folder / "data").string() + "' QR_POLKIT_ACTIONS_DIR='" +
                                (folder / "config").string() + "' '" + programPath + "' --install >/dev/null";
    if (std::system(install.c_str()) != 0) {
        std::fprintf(stderr, "window_start_bench: --install failed\n");
        std::filesystem::remove_all(folder);
        return 1;
    }

    const Subject subjects[] = {
        {"bare list frame", QR_REFERENCE_PATH, {"Bare List Frame"}},
        {"quietreaper", programPath, {"Quietreaper", QR_PRODUCT_TITLE " - Explore and Kill Windows Processes"}},
    };
    std::vector<StartFigures> figures[2];
    int failed = 0;
    // Run 0 is not counted: the toolkit's first client on a new display
    // probes the graphics library and leaves its findings on the root
    // window for every later one, and the disk cache fills.
    for (int run = 0; run <= runs && failed == 0; ++run) {
        for (int s = 0; s < 2; ++s) {
            const std::optional<StartFigures> once = StartOnce(display, subjects[s], environment);
            if (!once) {
                std::fprintf(stderr, "window_start_bench: %s showed no main window\n", subjects[s].label.c_str());
                ++failed;
                break;
            }
            if (run > 0) figures[s].push_back(*once);
        }
    }
    XCloseDisplay(display);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failed != 0) return 1;

    const Summary reference = Summarise(figures[0]);
    const Summary program = Summarise(figures[1]);
    std::printf("%-16s %12s %10s %10s %14s %16s\n", "median of", "mapped (ms)", "RSS (MB)", "threads", "children",
                "children RSS (MB)");
    for (int s = 0; s < 2; ++s) {
        const Summary& m = s == 0 ? reference : program;
        std::printf("%-16s %12.0f %10.1f %10.0f %14.0f %16.1f\n", subjects[s].label.c_str(), m.mappedMs, m.rssMb,
                    m.threads, m.children, m.childrenRssMb);
    }
    const double startRatio = program.mappedMs / reference.mappedMs;
    const double memoryRatio = (program.rssMb + program.childrenRssMb) / (reference.rssMb + reference.childrenRssMb);
    std::printf("start ratio %.2f (target <= 2.00), memory ratio %.2f (target <= 1.50), %d runs each\n", startRatio,
                memoryRatio, runs);
    return startRatio <= 2.0 && memoryRatio <= 1.5 ? 0 : kTargetMissed;
}
