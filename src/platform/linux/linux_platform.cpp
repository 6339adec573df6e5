#include "platform/linux/linux_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/executable_location.h"
#include "platform/program_files.h"
#include "platform/linux/critical_processes.h"
#include "platform/linux/bus_connection.h"
#include "platform/linux/mapped_modules.h"
#include "platform/linux/own_error_codes.h"
#include "platform/linux/own_version_resource.h"
#include "platform/linux/process_command_line.h"
#include "platform/linux/systemd_services.h"
#include "platform/linux/elevation_policy.h"
#include "platform/linux/file_attributes_reader.h"
#include "platform/linux/internet_connection.h"
#include "platform/linux/linux_stop_requests.h"
#include "platform/linux/linux_close_batch.h"
#include "platform/linux/path_split.h"
#include "platform/linux/proc_parsers.h"
#include "platform/linux/process_connector.h"
#include "platform/linux/proc_readers.h"
#include "platform/linux/program_launcher.h"
#include "platform/linux/shared_library.h"
#include "platform/linux/settings_key_file.h"
#include "platform/linux/x11_close_request.h"
#include "platform/message_text.h"

namespace qr::platform {

std::unique_ptr<Platform> CreateSystemPlatform() { return std::make_unique<linux_impl::LinuxPlatform>(); }

}  // namespace qr::platform

namespace qr::platform::linux_impl {
namespace {

bool machineIs64Bit(const char* machine) {
    constexpr std::array<const char*, 5> k64 = {"x86_64", "aarch64", "ppc64le", "s390x", "riscv64"};
    for (const char* name : k64)
        if (std::strcmp(machine, name) == 0) return true;
    return false;
}

bool isNumeric(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9') return false;
    return true;
}

std::string readWholeFile(const char* path) {
    Result<std::string> content = readFileAt(AT_FDCWD, path);
    return content ? std::move(*content) : std::string();
}

// The group exists and this process is in it (primary or supplementary).
bool inGroup(const char* name, const std::vector<gid_t>& groups) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return false;
    for (gid_t gid : groups)
        if (gid == found->gr_gid) return true;
    return false;
}

// The handles as this platform's own; nothing when one of them is another
// kind (a test's stand-in), which then gets the one-by-one forms.
std::optional<std::vector<LinuxProcessHandle*>> ownHandles(const std::vector<ProcessHandle*>& handles) {
    std::vector<LinuxProcessHandle*> own;
    own.reserve(handles.size());
    for (ProcessHandle* handle : handles) {
        auto* ours = dynamic_cast<LinuxProcessHandle*>(handle);
        if (ours == nullptr) return std::nullopt;
        own.push_back(ours);
    }
    return own;
}

// A batch kill holds a pidfd for every process it kills, which can be more
// than the customary soft limit of 1024 open files; the hard limit is what
// the system grants this program.
void allowAllOpenFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace

LinuxPlatform::LinuxPlatform() {
    utsname names{};
    context_.kernelIs64 = uname(&names) == 0 && machineIs64Bit(names.machine);
    allowAllOpenFiles();
}

// ---- processes ---------------------------------------------------------

Result<std::vector<std::uint32_t>> LinuxPlatform::enumerateProcessIds() {
    context_.keptPidfds.startRound();
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return Result<std::vector<std::uint32_t>>::Failure(errno);
    std::vector<std::uint32_t> ids;
    ids.reserve(lastProcessCount_ + lastProcessCount_ / 8 + 64);
    // /proc lists thread-group leaders only, so these are processes.
    for (;;) {
        errno = 0;
        dirent* entry = readdir(proc);
        if (entry == nullptr) break;
        if (isNumeric(entry->d_name)) ids.push_back(static_cast<std::uint32_t>(std::strtoul(entry->d_name, nullptr, 10)));
    }
    int error = errno;
    closedir(proc);
    if (error != 0 && ids.empty()) return Result<std::vector<std::uint32_t>>::Failure(error);
    lastProcessCount_ = ids.size();
    return ids;
}

Result<ProcessHandlePtr> LinuxPlatform::openProcess(std::uint32_t id, ProcessAccess access) {
    // Both kinds of access need the same rights here: read exe and signal.
    Result<ProcessHandlePtr> handle = LinuxProcessHandle::open(id, context_);
    // A process that has ended but was not yet reaped by its parent can
    // still be opened; for a kill it is gone, as once its parent reaps it.
    if (handle && access == ProcessAccess::Kill &&
        handle.value()->waitForExit(std::chrono::milliseconds(0)) == WaitOutcome::Exited)
        return Result<ProcessHandlePtr>::Failure(ESRCH);
    return handle;
}

Result<ProcessHandlePtr> LinuxPlatform::OpenProcessWithDebugPrivilege(std::uint32_t id, ProcessAccess access) {
    Result<ProcessHandlePtr> first = openProcess(id, access);
    if (first || (first.error() != EACCES && first.error() != EPERM)) return first;
    // Linux has no privilege to switch on: one more attempt, and without root
    // the refusal stands.
    return openProcess(id, access);
}

void LinuxPlatform::requestWindowsClose(std::uint32_t id) { requestWindowsCloseX11({id}, context_.display); }

void LinuxPlatform::requestCloseAll(const std::vector<ProcessHandle*>& handles) {
    if (auto own = ownHandles(handles)) return requestCloseBatch(*own, context_.display);
    Platform::requestCloseAll(handles);
}

std::vector<bool> LinuxPlatform::waitForAllExit(const std::vector<ProcessHandle*>& handles,
                                                std::chrono::milliseconds limit, const ExitNotice& onExit) {
    if (auto own = ownHandles(handles)) return waitForExitBatch(*own, limit, onExit);
    return Platform::waitForAllExit(handles, limit, onExit);
}

Result<bool> LinuxPlatform::IsRunningAsAdmin() { return geteuid() == 0; }

Result<bool> LinuxPlatform::IsUserInAdminGroup() {
    if (geteuid() == 0 || getuid() == 0) return true;
    int count = getgroups(0, nullptr);
    if (count < 0) return Result<bool>::Failure(errno);
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    count = getgroups(count, groups.data());
    if (count < 0) return Result<bool>::Failure(errno);
    groups.resize(static_cast<std::size_t>(count));
    groups.push_back(getegid());
    groups.push_back(getgid());
    return inGroup("sudo", groups) || inGroup("wheel", groups) || inGroup("admin", groups);
}

// ---- paths and drives --------------------------------------------------

std::vector<DriveMapping> LinuxPlatform::queryDriveMappings() {
    return parseMountInfo(readWholeFile("/proc/self/mountinfo"), 24);
}

PathParts LinuxPlatform::splitPath(const std::string& path) { return splitLinuxPath(path); }

std::vector<CriticalProcess> LinuxPlatform::criticalProcesses() const { return linuxCriticalProcesses(); }

bool LinuxPlatform::isCriticalProcessId(std::uint32_t id) {
    if (id == 1) return true;
    // Up the chain of parents from this program; the bound only guards
    // against a chain that changes while it is read.
    std::uint32_t ancestor = static_cast<std::uint32_t>(getppid());
    for (int step = 0; step < 4096 && ancestor > 1; ++step) {
        if (ancestor == id) return true;
        const Result<std::uint32_t> parent = parentProcessId(ancestor);
        if (!parent) break;
        ancestor = *parent;
    }
    return false;
}

void LinuxPlatform::ignoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

std::unique_ptr<StopRequests> LinuxPlatform::watchStopRequests() {
    if (auto watcher = WatchTermAndInt()) return watcher;
    return Platform::watchStopRequests();
}

// ---- errors, clock, system ---------------------------------------------

std::string LinuxPlatform::errorText(ErrorCode code) {
    if (std::string own = ownErrorText(code); !own.empty()) return own;
    char buffer[256];
    return WithoutTrailingWhiteSpace(strerror_r(code, buffer, sizeof buffer));  // GNU form: returns the text
}

ErrorCode LinuxPlatform::processGoneError() const { return ESRCH; }

std::uint32_t LinuxPlatform::ownProcessId() const { return static_cast<std::uint32_t>(getpid()); }

std::chrono::steady_clock::duration LinuxPlatform::monotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

SystemFacts LinuxPlatform::systemFacts() {
    SystemFacts facts;
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        facts.osName = parseOsReleasePrettyName(readWholeFile(path));
        if (!facts.osName.empty()) break;
    }
    if (facts.osName.empty()) facts.osName = "Linux";
    return facts;
}

BitnessFacts LinuxPlatform::bitness() {
    BitnessFacts facts;
    utsname names{};
    if (uname(&names) != 0) {
        facts.error = errno;
        return facts;
    }
    bool kernel64 = machineIs64Bit(names.machine);
    facts.osIs32 = !kernel64;
    facts.processIs32 = sizeof(void*) == 4;
    facts.isWow64 = facts.processIs32 && kernel64;
    return facts;
}

// ---- settings key ------------------------------------------------------

Result<SettingValue> LinuxPlatform::readSetting(const std::string& key, const std::string& name,
                                                std::size_t maxBytes) {
    Result<std::string> path = keyFilePath(key);
    if (!path) return Result<SettingValue>::Failure(path.error());
    return readKeyFileValue(*path, name, maxBytes);
}

Status LinuxPlatform::writeSetting(const std::string& key, const std::string& name, const SettingValue& value) {
    Result<std::string> path = keyFilePath(key);
    if (!path) return Status::Failure(path.error());
    return writeKeyFileValue(*path, name, value);
}

Status LinuxPlatform::createSettingsKey(const std::string& key) {
    Result<std::string> path = keyFilePath(key);
    if (!path) return Status::Failure(path.error());
    return createKeyFile(*path);
}

ErrorCode LinuxPlatform::moreDataError() const { return kMoreDataError; }

ErrorCode LinuxPlatform::missingKeyError() const { return ENOENT; }

// ---- environment -------------------------------------------------------

std::string LinuxPlatform::programDataFolder() {
    // A relative folder is ignored, as the XDG rules say: it would name a
    // different place from every working folder.
    for (const char* variable : {"PROGRAMDATA", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value == '/') return value;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return {};
    return std::string(home) + "/.local/share";
}

Status LinuxPlatform::createFolder(const std::string& path) { return createFolders(path); }

bool LinuxPlatform::fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::string LinuxPlatform::ownExecutablePath() { return executablePath(); }

bool LinuxPlatform::hasInternetConnection(const std::string& webHost) { return HasInternetConnection(webHost); }

bool LinuxPlatform::hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

ProgramLibraryOpen LinuxPlatform::openProgramLibrary(const std::string& name) {
    return openSharedLibrary(findProgramFile(executableDirectory(), "lib" + name + ".so", ProgramFileKind::Library));
}

// ---- shell -------------------------------------------------------------

std::string LinuxPlatform::findIconFile(const std::string& executablePath) { return icons_.find(executablePath); }

Status LinuxPlatform::openUrl(const std::string& url) { return openUrlWithXdgOpen(url); }

Status LinuxPlatform::relaunchElevated(const std::vector<std::string>& arguments) {
    const Status started = relaunchWithPkexec(ownExecutablePath(), arguments, std::chrono::seconds(120));
    // The user is told why, in words about the elevation rather than errno's.
    switch (started.error) {
        case ENOENT: return Status::Failure(kElevationUnavailable);
        case ECANCELED: return Status::Failure(kElevationDeclined);
        case EACCES: return Status::Failure(kElevationRefused);
        case ETIMEDOUT: return Status::Failure(kElevationTimedOut);
        default: return started;
    }
}

Status LinuxPlatform::installElevationPolicy(const std::string& programPath) {
    // A folder named in the environment takes the policy instead of polkit's
    // own (a staged installation, a test), whoever runs the step.
    const char* redirected = std::getenv(kPolkitActionsVariable);
    if (redirected != nullptr && *redirected != '\0') return writeElevationPolicy(redirected, programPath);
    // Only root may write polkit's actions; without polkit there is nothing to register.
    if (geteuid() != 0) return Status::Success();
    Status written = writeElevationPolicy(kPolkitActionsFolder, programPath);
    return written.error == ENOENT ? Status::Success() : written;
}

bool LinuxPlatform::isServiceHost(std::uint32_t id, const std::string& /*name*/) {
    int dirFd = openProcessDirectory(id);
    if (dirFd < 0) return false;
    Result<std::string> cgroup = readCgroup(dirFd);
    close(dirFd);
    return cgroup && cgroupIsService(*cgroup);
}

}  // namespace qr::platform::linux_impl

namespace qr::platform::linux_impl {
namespace {

// A bus question that takes longer than this is given up.
constexpr std::chrono::seconds kServiceQueryLimit{3};

// Runs read on the process's directory; the errno of the open otherwise.
template <typename T, typename F>
Result<T> readFromProcess(std::uint32_t id, F read) {
    int dirFd = openProcessDirectory(id);
    if (dirFd < 0) return Result<T>::Failure(errno);
    Result<T> result = read(dirFd);
    close(dirFd);
    return result;
}

}  // namespace

Result<FileVersionResource> LinuxPlatform::readFileVersion(const std::string& path) {
    // The program's own file carries the version compiled into it.
    const std::string own = ownExecutablePath();
    struct stat file {}, self {};
    if (!own.empty() && stat(path.c_str(), &file) == 0 && stat(own.c_str(), &self) == 0 &&
        file.st_dev == self.st_dev && file.st_ino == self.st_ino)
        return ownVersionResource(splitLinuxPath(path).fileName);
    return versions_.read(path);
}

Result<std::vector<ModuleEntry>> LinuxPlatform::readModules(std::uint32_t id) {
    return readFromProcess<std::vector<ModuleEntry>>(id, [](int dirFd) { return linux_impl::readModules(dirFd); });
}

ServicesAnswer LinuxPlatform::queryServices(std::uint32_t id) {
    return SystemdServiceReader(systemBusAddress(), kServiceQueryLimit).query(id);
}

Result<std::string> LinuxPlatform::readCommandLine(std::uint32_t id) {
    return readFromProcess<std::string>(id, [](int dirFd) { return linux_impl::readCommandLine(dirFd); });
}

Result<std::unique_ptr<ProcessEvents>> LinuxPlatform::openProcessEvents() { return openProcessConnector(); }

Result<std::string> LinuxPlatform::peekImagePath(std::uint32_t id) {
    // One readlink: the exe link, as the handle's open reads it.
    char link[32];
    std::snprintf(link, sizeof link, "/proc/%u/exe", id);
    return readExe(AT_FDCWD, link);
}

Result<std::uint32_t> LinuxPlatform::parentProcessId(std::uint32_t id) {
    return readFromProcess<std::uint32_t>(id, [](int dirFd) {
        const Result<ProcStat> stat = readStat(dirFd);
        return stat ? Result<std::uint32_t>(stat->parentId) : Result<std::uint32_t>::Failure(stat.error());
    });
}

Result<FileAttributeData> LinuxPlatform::readFileAttributes(const std::string& path) {
    return linux_impl::readFileAttributes(path);
}

}  // namespace qr::platform::linux_impl
