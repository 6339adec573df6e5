#pragma once
// The one interface between Velmor Quietreaper and the operating system.
// Each operating system has one implementation (linux/, windows/); the core
// never includes an OS header and reaches processes, settings and system
// facts only through this interface. Tests of the core's rules may give the
// engine a test double where a real system cannot show the case.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/process_details.h"
#include "platform/result.h"

namespace qr::platform {

// 100-ns units; for creation and exit times since 1601-01-01 UTC.
using FileTime = std::uint64_t;

// The system's process memory counters, in its order, in the platform's
// size width (64-bit on a 64-bit build). Sizes in bytes.
struct MemoryCounters {
    std::size_t recordSize = 0;
    std::size_t pageFaultCount = 0;
    std::size_t peakWorkingSetSize = 0;
    std::size_t workingSetSize = 0;
    std::size_t quotaPeakPagedPoolUsage = 0;
    std::size_t quotaPagedPoolUsage = 0;
    std::size_t quotaPeakNonPagedPoolUsage = 0;
    std::size_t quotaNonPagedPoolUsage = 0;
    std::size_t pagefileUsage = 0;
    std::size_t peakPagefileUsage = 0;
};

struct ProcessTimes {
    FileTime creationTime = 0;  // since 1601-01-01 UTC
    FileTime exitTime = 0;      // 0 while the process runs
    FileTime kernelTime = 0;    // duration
    FileTime userTime = 0;      // duration
};

// What a process handle is opened for.
enum class ProcessAccess {
    Full,  // read every attribute and signal it (PROCESS_ALL_ACCESS)
    Kill,  // wait for it, read its exit code, terminate it
};

enum class WaitOutcome { Exited, TimedOut, Failed };

// Exit code of a process that still runs (STILL_ACTIVE).
inline constexpr std::uint32_t kStillActive = 259;

// An open process. Every operation acts on the process that was opened, so
// a process id reused after the open is never touched. Closed on destruction.
class ProcessHandle {
public:
    virtual ~ProcessHandle() = default;

    virtual std::uint32_t id() const = 0;
    // Identity of the process instance (its start time in the platform's own
    // unit); two processes that share an id have different start times.
    virtual std::uint64_t startTime() const = 0;

    // Image path in the system's device form.
    virtual Result<std::string> imagePath() = 0;
    // The name of a process opened although its image path may not be read
    // (on Linux a process of the user that made itself non-dumpable), from
    // what the system still shows of it. Fails for every other process: one
    // without an image (a kernel thread) stays unnamed.
    virtual Result<std::string> nameWithoutImage() = 0;
    virtual Result<bool> isWow64() = 0;
    virtual Result<std::uint32_t> handleCount() = 0;
    virtual Result<MemoryCounters> memoryCounters() = 0;
    // The owning account in the platform's form (\\DOMAIN\account on Windows).
    virtual Result<std::string> owner() = 0;
    virtual Result<ProcessTimes> times() = 0;

    // Asks the process politely to close (its windows, or the platform's
    // standard close request). Never blocks.
    virtual void requestClose() = 0;
    virtual WaitOutcome waitForExit(std::chrono::milliseconds limit) = 0;
    virtual Result<std::uint32_t> exitCode() = 0;
    virtual Status terminate(std::uint32_t exitCode) = 0;
};

using ProcessHandlePtr = std::unique_ptr<ProcessHandle>;

// One mapped drive: name ("C:" or a mount point), the device target a path
// starts with, and where the drive comes from (device, share, mount source).
struct DriveMapping {
    std::string drive;
    std::string target;
    std::string source;
};

// Components of an image path, as the C runtime's path split gives them.
struct PathParts {
    std::string drive;
    std::string folder;
    std::string baseName;   // file name without extension
    std::string extension;  // without the leading dot
    // The process name as the platform composes it: the file name as it
    // stands on Linux; baseName + "." + extension on Windows.
    std::string fileName;
};

// A stored setting as the registry keeps it: its type and its raw bytes
// (a string value's bytes include the terminating zero).
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegDword = 4;

struct SettingValue {
    std::uint32_t type = kRegSz;
    std::string bytes;
};

struct BitnessFacts {
    bool osIs32 = false;
    bool isWow64 = false;
    bool processIs32 = true;
    ErrorCode error = 0;  // the bitness query itself failed
};

struct SystemFacts {
    // Name of the running system when the platform knows it by name
    // (PRETTY_NAME on Linux). Empty when the version table decides it.
    std::string osName;
    // Windows only: the running version is at least (major, minor, service
    // pack major). Empty on systems named by osName.
    std::function<bool(int, int, int)> versionAtLeast;
    bool isWorkstation = true;
};

// A shared library of this program, open for as long as this object lives
// (the system may keep its code mapped after that: toolkits register exit
// handlers that must still find it).
class ProgramLibrary {
public:
    virtual ~ProgramLibrary() = default;
    // Address of an exported function or object; null when it is not there.
    virtual void* symbol(const std::string& name) = 0;
};

struct ProgramLibraryOpen {
    std::unique_ptr<ProgramLibrary> library;  // null when it could not be opened
    std::string error;                        // the system's reason then
};

// An icon as the system draws it: rows top to bottom, each pixel 0xAARRGGBB
// (straight, not premultiplied, alpha).
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Who runs the program and on which computer, for the about box. An empty
// field is one the system could not tell (within the time limit, for the
// address).
struct HostIdentity {
    std::string loginName;
    std::string hostName;
    std::string address;  // the host name's first address, dotted decimal
};

// A critical system process known by name, with what it does.
struct CriticalProcess {
    const char* name;         // lower case
    const char* description;
};

// Requests to end the program from outside (SIGTERM and SIGINT on Linux;
// Ctrl+C, Ctrl+Break and the console's close on Windows), watched while
// this object lives; the system's own handling comes back after it.
class StopRequests {
public:
    virtual ~StopRequests() = default;
    // Waits at most limit; true when an end has been requested (from then
    // on at once, every time).
    virtual bool WaitFor(std::chrono::milliseconds limit) = 0;
    // From now on also watches for a request to read the settings again
    // rather than to end (SIGHUP on Linux, as service managers reload
    // daemons); false where the system has none. A reload request makes
    // WaitFor return false at once until it is taken.
    virtual bool WatchReloadRequests() { return false; }
    // True once for the reload requests that came since the last call.
    virtual bool TakeReloadRequest() { return false; }
};

// The kernel's report of a program started in a process (an exec), or that
// reports were lost (the reader fell behind) and some execs went unseen.
struct ProcessEvent {
    enum class Kind { Exec, Overrun };
    Kind kind = Kind::Exec;
    std::uint32_t processId = 0;  // the process (not thread) that ran the exec
};

// A subscription to the kernel's process events while this object lives.
class ProcessEvents {
public:
    virtual ~ProcessEvents() = default;
    // Waits at most limit for events; an empty list when none came.
    virtual Result<std::vector<ProcessEvent>> Wait(std::chrono::milliseconds limit) = 0;
    // Makes a Wait that runs on another thread (or the next one) return at
    // once, with what has come so far; callable from any thread.
    virtual void Interrupt() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // ---- processes -------------------------------------------------------
    // The ids of every process, in system order.
    virtual Result<std::vector<std::uint32_t>> enumerateProcessIds() = 0;
    virtual Result<ProcessHandlePtr> openProcess(std::uint32_t id, ProcessAccess access) = 0;
    // Opens as openProcess does; when that is refused, tries once more with
    // the debug privilege where the system has one.
    virtual Result<ProcessHandlePtr> OpenProcessWithDebugPrivilege(std::uint32_t id, ProcessAccess access) = 0;
    // Asks the windows of a process that could not be opened to close.
    // Sends nothing but window messages, so an unopened id is never signalled.
    virtual void requestWindowsClose(std::uint32_t id) = 0;
    // Asks every given process to close as requestClose does, with one look
    // at the display's windows for all of them. Never blocks for long.
    virtual void requestCloseAll(const std::vector<ProcessHandle*>& handles);
    // Waits until every given process has exited or the limit has passed,
    // for all of them together; element i tells whether handles[i] exited.
    // onExit, when given, is called on the waiting thread with i as soon as
    // handles[i] is seen to have exited, so that each process's own time can
    // be taken.
    using ExitNotice = std::function<void(std::size_t)>;
    virtual std::vector<bool> waitForAllExit(const std::vector<ProcessHandle*>& handles,
                                             std::chrono::milliseconds limit, const ExitNotice& onExit = {});
    // The id of this program's own process.
    virtual std::uint32_t ownProcessId() const = 0;
    virtual Result<bool> IsRunningAsAdmin() = 0;
    virtual Result<bool> IsUserInAdminGroup() = 0;

    // ---- paths and drives ------------------------------------------------
    virtual std::vector<DriveMapping> queryDriveMappings() = 0;
    virtual PathParts splitPath(const std::string& path) = 0;
    virtual char pathSeparator() const = 0;
    // Added to a command-line name that has none (".exe" on Windows).
    virtual std::string executableSuffix() const = 0;
    virtual std::vector<CriticalProcess> criticalProcesses() const = 0;
    // Critical by what the process is to this program rather than by its
    // name (on Linux: the first process and every process this program
    // descends from, such as its terminal and session). Systems that know
    // none keep this default.
    virtual bool isCriticalProcessId(std::uint32_t id) {
        static_cast<void>(id);
        return false;
    }
    // Where the close request alone already ends most system processes
    // (SIGTERM on Linux), the critical question comes before it; where they
    // ignore it (services on Windows), before the forced kill, as for every
    // other process.
    virtual bool asksCriticalBeforeClose() const { return false; }

    // Writing to a closed pipe or socket fails with an error instead of
    // ending the program, so that a reader that goes away (the program's
    // output piped into head) stops the printing, not the work. Called once
    // at start; systems without such a signal keep this default.
    virtual void ignoreBrokenPipe() {}
    // Starts watching the requests to end the program. Systems without such
    // requests keep this default, whose wait only lets the time pass.
    virtual std::unique_ptr<StopRequests> watchStopRequests();
    // The same for a run that shows no window: on Windows a hidden window
    // of its own then takes the close and session-end messages that a
    // shown window would.
    virtual std::unique_ptr<StopRequests> watchStopRequestsWithoutWindow() { return watchStopRequests(); }

    // ---- errors, clock, system -------------------------------------------
    // The system's text for an error code (kept as the system gives it).
    virtual std::string errorText(ErrorCode code) = 0;
    // The code the system gives for a process that no longer exists (ESRCH
    // on Linux); the kill engine reports a reused process id with it.
    virtual ErrorCode processGoneError() const = 0;
    virtual std::chrono::steady_clock::duration monotonicNow() = 0;
    virtual SystemFacts systemFacts() = 0;
    virtual BitnessFacts bitness() = 0;

    // ---- settings key ----------------------------------------------------
    // key is the path below the current user's root, with backslashes
    // ("Software\\Velmor\\Velmor Quietreaper\\Parameters"). maxBytes is the
    // caller's buffer; a longer value fails with moreDataError().
    virtual Result<SettingValue> readSetting(const std::string& key, const std::string& name,
                                             std::size_t maxBytes) = 0;
    virtual Status writeSetting(const std::string& key, const std::string& name, const SettingValue& value) = 0;
    // Installation only: the key is never created by the program itself.
    virtual Status createSettingsKey(const std::string& key) = 0;
    virtual ErrorCode moreDataError() const = 0;
    // What a read or write gives where the key itself does not exist
    // (nothing installed), as against a key that cannot be written.
    virtual ErrorCode missingKeyError() const = 0;

    // ---- environment -----------------------------------------------------
    // The machine's program-data folder; empty when it cannot be found.
    virtual std::string programDataFolder() = 0;
    virtual Status createFolder(const std::string& path) = 0;
    virtual bool fileExists(const std::string& path) = 0;
    // Absolute path of this program's own executable.
    virtual std::string ownExecutablePath() = 0;
    // The login name, the computer's name and its first address; the name
    // look-up ends after resolveLimit at the latest.
    virtual HostIdentity hostIdentity(std::chrono::milliseconds resolveLimit) {
        (void)resolveLimit;
        return {};
    }
    // Whether the computer is connected to the Internet, asked before a
    // check that should be made at once. webHost is the web host to be
    // reached, as configured ("name" or "name:port"). Systems that cannot
    // tell keep this default and let the check be tried.
    virtual bool hasInternetConnection(const std::string& webHost) {
        static_cast<void>(webHost);
        return true;
    }
    // Whether a display for windows can be asked for (on Linux: DISPLAY or
    // WAYLAND_DISPLAY names one; Windows always has its desktop). A system
    // without windows keeps this default.
    virtual bool hasDisplay() { return false; }
    // Opens the program's own library `name` ("quietreaper_ui") from the
    // executable's folder, in the system's file naming (libquietreaper_ui.so);
    // on Windows the windows are linked into the program, which then stands
    // for the library.
    virtual ProgramLibraryOpen openProgramLibrary(const std::string& name) {
        return {nullptr, "this system loads no library of " + name};
    }

    // ---- shell -----------------------------------------------------------
    // The file with the icon the desktop shows for an executable: an image
    // file (PNG, SVG, XPM) on Linux, the executable itself on Windows; empty
    // when there is none.
    virtual std::string findIconFile(const std::string& executablePath) = 0;
    // The icon of a file that findIconFile named, where the system itself
    // draws it (on Windows: the shell's large icon of an executable, from its
    // icon resource); empty where the file is an image for the window side to
    // read, and when the system has no icon for it.
    virtual std::optional<IconImage> readShellIcon(const std::string& iconFile) {
        (void)iconFile;
        return std::nullopt;
    }
    // Opens an http or https URL in the default browser, without a shell.
    virtual Status openUrl(const std::string& url) = 0;
    // Starts this program again elevated with the given arguments; fails
    // when the user declined or elevation is not available.
    virtual Status relaunchElevated(const std::vector<std::string>& arguments) = 0;
    // Installation only: registers the program at programPath with the
    // system's elevation service where relaunching it elevated with its
    // display needs that (a polkit policy on Linux, written when running as
    // root). Systems that need no registration keep this default.
    virtual Status installElevationPolicy(const std::string& programPath) {
        static_cast<void>(programPath);
        return Status::Success();
    }
    // The kernel's process events; fails with the system's reason where they
    // cannot be had (no such facility, or not permitted). Systems without
    // them keep this default.
    virtual Result<std::unique_ptr<ProcessEvents>> openProcessEvents() {
        return Result<std::unique_ptr<ProcessEvents>>::Failure(processGoneError());
    }
    // The image path of a process (as ProcessHandle::imagePath gives it)
    // read without opening the process: a quick look for a filter, which
    // says nothing about which instance of the id it read; act only through
    // a handle opened afterwards. Systems without a quicker way keep this
    // default, which opens the process.
    virtual Result<std::string> peekImagePath(std::uint32_t id) {
        auto opened = openProcess(id, ProcessAccess::Full);
        if (!opened) return Result<std::string>::Failure(opened.error());
        return (*opened)->imagePath();
    }
    // The id of the process that started this one. Systems that cannot tell
    // keep this default, which fails.
    virtual Result<std::uint32_t> parentProcessId(std::uint32_t id) {
        static_cast<void>(id);
        return Result<std::uint32_t>::Failure(processGoneError());
    }
    // The process hosts system services (the services page applies to it).
    virtual bool isServiceHost(std::uint32_t id, const std::string& name) = 0;

    // ---- details of one process ------------------------------------------
    // The version resource of a file; fails with the system's reason when
    // the file has none or cannot be read.
    virtual Result<FileVersionResource> readFileVersion(const std::string& path) = 0;
    // The modules a process has loaded, its executable first.
    virtual Result<std::vector<ModuleEntry>> readModules(std::uint32_t id) = 0;
    // The system services that run in a process. Every wait on the system
    // has a limit of a few seconds; may run on any thread.
    virtual ServicesAnswer queryServices(std::uint32_t id) = 0;
    // The command line the process was started with, its arguments joined
    // by blanks.
    virtual Result<std::string> readCommandLine(std::uint32_t id) = 0;
    // The attribute record of a file (of a symbolic link itself, not of
    // what it points to).
    virtual Result<FileAttributeData> readFileAttributes(const std::string& path) = 0;
};

// The implementation for the system this program was built for. The
// program's start makes one and hands it to every part that needs it.
std::unique_ptr<Platform> CreateSystemPlatform();

}  // namespace qr::platform
