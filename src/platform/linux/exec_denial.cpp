#include "platform/exec_denial.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>

namespace qr::platform {
namespace {

constexpr const char* kStandardFolders[] = {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                            "/usr/bin",        "/sbin",          "/bin"};

std::string FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string ReadLink(const std::string& path) {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    // A file removed while it runs (or is being started) keeps its old path.
    constexpr std::string_view deleted = " (deleted)";
    if (target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    return target;
}

// The regular file at path as (device, inode); nothing for a symbolic link,
// a folder or a missing file.
std::optional<std::pair<dev_t, ino_t>> RegularFile(const std::string& path) {
    struct stat facts {};
    if (fstatat(AT_FDCWD, path.c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return std::make_pair(facts.st_dev, facts.st_ino);
}

// Each listed file of the plan once (a folder reached by two paths, as /bin
// and /usr/bin often are, gives its files under the first).
std::vector<std::string> FindListed(const ExecDenialPlan& plan) {
    std::vector<std::string> files;
    std::set<std::pair<dev_t, ino_t>> seen;
    for (const std::string& folder : plan.folders)
        for (const std::string& name : plan.names) {
            const std::string path = Join(folder, name);
            const auto identity = RegularFile(path);
            if (identity && seen.insert(*identity).second) files.push_back(path);
        }
    return files;
}

class LinuxExecDenial final : public ExecDenial {
public:
    LinuxExecDenial(int group, int folderWatch, int wake, const ExecDenialPlan& plan, OnDenied onDenied)
        : group_(group),
          folderWatch_(folderWatch),
          wake_(wake),
          names_(plan.names.begin(), plan.names.end()),
          onDenied_(std::move(onDenied)) {
        for (const std::string& folder : plan.folders) {
            const int watch = inotify_add_watch(folderWatch_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
            if (watch >= 0) folders_.emplace(watch, folder);
        }
        for (const std::string& path : FindListed(plan)) {
            if (auto refused = MarkFile(path)) {
                refusals_.push_back({path, *refused});
            } else {
                marked_.push_back(path);
            }
        }
        thread_ = std::thread([this] { Run(); });
    }

    ~LinuxExecDenial() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
        if (thread_.joinable()) thread_.join();
        // Closing the group takes its marks away and lets waiting execs go.
        close(group_);
        close(folderWatch_);
        close(wake_);
    }

    std::optional<std::string> Mark(const std::string& path) override {
        if (!names_.contains(FileNameOf(path))) return "not a listed name";
        return MarkFile(path);
    }

    std::vector<std::string> MarkedFiles() override {
        std::lock_guard lock(mutex_);
        return marked_;
    }
    std::vector<ExecDenialRefusal> Refusals() override {
        std::lock_guard lock(mutex_);
        return refusals_;
    }

private:
    std::optional<std::string> MarkFile(const std::string& path) {
        if (!RegularFile(path)) return "not a regular file";
        if (fanotify_mark(group_, FAN_MARK_ADD | FAN_MARK_DONT_FOLLOW, FAN_OPEN_EXEC_PERM, AT_FDCWD, path.c_str()) != 0)
            return std::string(std::strerror(errno));
        return std::nullopt;
    }

    void Run() {
        std::array<pollfd, 3> waits{pollfd{group_, POLLIN, 0}, pollfd{folderWatch_, POLLIN, 0}, pollfd{wake_, POLLIN, 0}};
        while (true) {
            if (poll(waits.data(), waits.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Answers first: a starter waits for each of them.
            if (waits[0].revents & POLLIN) AnswerAll();
            if (waits[1].revents & POLLIN) FollowFolders();
            if (waits[2].revents & POLLIN) return;
        }
    }

    void AnswerAll() {
        alignas(fanotify_event_metadata) std::array<char, 8192> buffer{};
        while (true) {
            const ssize_t length = read(group_, buffer.data(), buffer.size());
            if (length <= 0) return;
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer.data());
            ssize_t left = length;
            for (; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0) continue;  // lost events carry no file
                if (event->mask & FAN_OPEN_EXEC_PERM) Answer(*event);
                close(event->fd);
            }
        }
    }

    // No only when the file is started by a listed name: one hard link of
    // it under another name, or a file renamed away, runs.
    void Answer(const fanotify_event_metadata& event) {
        const std::string path = ReadLink("/proc/self/fd/" + std::to_string(event.fd));
        const bool deny = !path.empty() && names_.contains(FileNameOf(path));
        DeniedStart denied;
        if (deny) {
            // Read while the starter waits for the answer, so it is still there.
            denied = {path, static_cast<std::uint32_t>(event.pid),
                      ReadLink("/proc/" + std::to_string(event.pid) + "/exe")};
        }
        const fanotify_response response{event.fd, static_cast<std::uint32_t>(deny ? FAN_DENY : FAN_ALLOW)};
        [[maybe_unused]] const auto written = write(group_, &response, sizeof response);
        if (deny && onDenied_) onDenied_(denied);
    }

    // A listed name that appears in a watched folder is marked at once.
    void FollowFolders() {
        alignas(inotify_event) std::array<char, 8192> buffer{};
        while (true) {
            const ssize_t length = read(folderWatch_, buffer.data(), buffer.size());
            if (length <= 0) return;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    MarkAllAgain();
                    continue;
                }
                if (event->len == 0 || !names_.contains(event->name)) continue;
                const auto folder = folders_.find(event->wd);
                if (folder == folders_.end()) continue;
                const std::string path = Join(folder->second, event->name);
                // A symbolic link of a listed name starts a program of another name.
                if (RegularFile(path)) Record(path, MarkFile(path));
            }
        }
    }

    // Some folder events were lost: every listed file is marked again.
    void MarkAllAgain() {
        for (const auto& [watch, folder] : folders_)
            for (const std::string& name : names_) {
                const std::string path = Join(folder, name);
                if (RegularFile(path)) Record(path, MarkFile(path));
            }
    }

    void Record(const std::string& path, const std::optional<std::string>& refused) {
        std::lock_guard lock(mutex_);
        if (refused) {
            refusals_.push_back({path, *refused});
        } else if (std::find(marked_.begin(), marked_.end(), path) == marked_.end()) {
            marked_.push_back(path);
        }
    }

    const int group_;
    const int folderWatch_;
    const int wake_;
    const std::unordered_set<std::string> names_;
    const OnDenied onDenied_;
    std::map<int, std::string> folders_;  // by watch descriptor
    std::mutex mutex_;
    std::vector<std::string> marked_;
    std::vector<ExecDenialRefusal> refusals_;
    std::thread thread_;
};

std::string InitFailure(int error) {
    // Root may run without the administration capability (a hardened
    // service leaves it out): then the user is not what is missing.
    if (error == EPERM) return geteuid() == 0 ? "no CAP_SYS_ADMIN capability" : "not running as root";
    if (error == EINVAL || error == ENOSYS) return "the kernel has no exec permission events";
    return std::strerror(error);
}

}  // namespace

ExecDenialOpen OpenExecDenial(const ExecDenialPlan& plan, ExecDenial::OnDenied onDenied) {
    const int group = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    if (group < 0) return {nullptr, InitFailure(errno)};
    // Kernels before exec permission events refuse the mask: asked on the
    // root folder, which is never started, so the mark waits for nothing.
    if (fanotify_mark(group, FAN_MARK_ADD, FAN_OPEN_EXEC_PERM, AT_FDCWD, "/") != 0) {
        const int error = errno;
        close(group);
        return {nullptr, InitFailure(error)};
    }
    fanotify_mark(group, FAN_MARK_REMOVE, FAN_OPEN_EXEC_PERM, AT_FDCWD, "/");
    const int folderWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (folderWatch < 0 || wake < 0) {
        const int error = errno;
        close(group);
        if (folderWatch >= 0) close(folderWatch);
        if (wake >= 0) close(wake);
        return {nullptr, std::strerror(error)};
    }
    return {std::make_unique<LinuxExecDenial>(group, folderWatch, wake, plan, std::move(onDenied)), {}};
}

std::vector<std::string> ProgramFolders() {
    std::vector<std::string> folders;
    auto add = [&folders](std::string folder) {
        // Relative entries of PATH depend on the starter's folder: left out.
        if (folder.starts_with('/') && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            add(std::string(rest.substr(0, colon)));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* folder : kStandardFolders) add(folder);
    if (DIR* opt = opendir("/opt")) {
        std::vector<std::string> found;
        while (const dirent* entry = readdir(opt)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat facts {};
            const std::string bin = "/opt/" + name + "/bin";
            if (stat(bin.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode)) found.push_back(bin);
        }
        closedir(opt);
        std::sort(found.begin(), found.end());
        for (std::string& folder : found) add(std::move(folder));
    }
    return folders;
}

std::vector<std::string> ListedFiles(const ExecDenialPlan& plan) { return FindListed(plan); }

}  // namespace qr::platform
