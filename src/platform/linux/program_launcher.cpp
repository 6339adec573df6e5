#include "platform/linux/program_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/linux/process_handle.h"
#include "platform/linux/proc_readers.h"

extern char** environ;

namespace qr::platform::linux_impl {
namespace {

// Spawns file (searched in PATH) with argv; returns the pid or the error.
Result<pid_t> spawn(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
    if (rc != 0) return Result<pid_t>::Failure(rc);
    return pid;
}

// A child nobody waits for stays a zombie: a thread of its own reaps it.
void reapInBackground(pid_t pid) {
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// pkexec has replaced itself by the program. An elevated process of another
// user hides its exe link; its name (the first 15 bytes) tells then.
bool hasBecome(pid_t pid, const std::string& program) {
    int dirFd = openProcessDirectory(static_cast<std::uint32_t>(pid));
    if (dirFd < 0) return false;
    bool become = false;
    Result<std::string> exe = readExe(dirFd);
    if (exe) {
        become = *exe == program;
    } else if (Result<ProcStat> stat = readStat(dirFd)) {
        std::string base = program.substr(program.rfind('/') + 1).substr(0, 15);
        become = stat->name == base && stat->name != "pkexec";
    }
    close(dirFd);
    return become;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

Status openUrlWithXdgOpen(const std::string& url) {
    // The scheme check also keeps out anything xdg-open would take as an option.
    if (!isOpenableUrl(url)) return Status::Failure(EINVAL);
    Result<pid_t> child = spawn({"xdg-open", url});
    if (!child) return Status::Failure(child.error());
    reapInBackground(*child);
    return Status::Success();
}

Status relaunchWithPkexec(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds limit) {
    if (program.empty()) return Status::Failure(ENOENT);
    std::vector<std::string> argv{"pkexec", program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Result<pid_t> child = spawn(argv);
    if (!child) return Status::Failure(child.error());
    pid_t pid = *child;
    int pidFd = pidfdOpen(static_cast<std::uint32_t>(pid));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (hasBecome(pid, program)) {
            if (pidFd >= 0) close(pidFd);
            reapInBackground(pid);  // the elevated program runs on by itself
            return Status::Success();
        }
        if (pidFd >= 0) {
            pollfd entry{pidFd, POLLIN, 0};
            if (poll(&entry, 1, 20) > 0) break;
        } else {
            usleep(20'000);
        }
        int status = 0;
        if (pidFd < 0 && waitpid(pid, &status, WNOHANG) == pid) {
            return Status::Failure(WIFEXITED(status) && WEXITSTATUS(status) == 126 ? ECANCELED : EACCES);
        }
    }
    if (pidFd >= 0) close(pidFd);

    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        // Ended before it became the program: 126 the user declined, 127 not authorised.
        return Status::Failure(WIFEXITED(status) && WEXITSTATUS(status) == 126 ? ECANCELED : EACCES);
    }
    // No answer within the limit: withdraw the request.
    kill(pid, SIGTERM);
    reapInBackground(pid);
    return Status::Failure(ETIMEDOUT);
}

}  // namespace qr::platform::linux_impl
