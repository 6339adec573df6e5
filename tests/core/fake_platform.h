#pragma once
// An in-memory platform for the engine's and the application's rules: a
// process list of any size, a Windows-style drive map, scripted kill
// outcomes, a settings key and a clock that only moves when told to.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "report/reporting.h"
#include "engine/process_engine.h"
#include "platform/platform.h"
#include "recording_output.h"

namespace qr::test {

namespace pf = qr::platform;

inline constexpr pf::ErrorCode kAccessDenied = 5;
inline constexpr pf::ErrorCode kInvalidParameter = 87;
inline constexpr pf::ErrorCode kProcessGone = 3;
inline constexpr pf::ErrorCode kFileNotFound = 2;
inline constexpr pf::ErrorCode kMoreData = 234;
// The exit code the fake shows while a process runs.
inline constexpr std::uint32_t kRunningExitCode = 259;

// The fake's named error for a code: kProcessGone and kInvalidParameter are
// a gone process, kAccessDenied a refusal; the text as errorText words it.
inline pf::ProcessError FakeError(pf::ErrorCode code) {
    pf::ProcessError error;
    error.code = code;
    error.text = "system text " + std::to_string(code) + "\r\n";
    error.kind = code == kProcessGone || code == kInvalidParameter ? pf::ProcessFailure::Gone
                 : code == kAccessDenied                         ? pf::ProcessFailure::AccessDenied
                                                                 : pf::ProcessFailure::Other;
    return error;
}

struct FakeProcess {
    std::string devicePath;
    std::uint64_t startTime = 1;
    std::string owner = "\\\\HOST\\user";
    pf::ErrorCode openError = 0;  // refuses to be opened
    bool limitedOpens = false;    // opens for listing all the same
    bool noImage = false;         // no image path (like a kernel thread)
    bool failHandleCount = false, failMemory = false, failOwner = false, failTimes = false, failWow64 = false;
    bool isWow64 = false;
    std::uint32_t handleCount = 42;
    // Created 2019-04-17 18:40 UTC.
    pf::ProcessTimes times{pf::Instant(pf::Ticks(15555264000000000)), std::nullopt, pf::Ticks(1000), pf::Ticks(2000)};

    // Kill behaviour.
    bool closesOnRequest = true;                  // exits within the grace period once asked
    std::chrono::milliseconds closeDelay{40};     // how long it takes to close
    std::uint32_t exitCodeWhileRunning = kRunningExitCode;
    pf::ErrorCode terminateError = 0;
    bool waitFails = false;

    // What happened to it.
    bool alive = true;
    int closeRequests = 0;
    int windowCloseRequests = 0;
    int terminations = 0;
    std::uint32_t terminatedWith = 0;
};

class FakePlatform;

// What a process was opened for: reading it, or ending it.
enum class Access { Read, Control, List };

class FakeHandle : public pf::ProcessHandle, public pf::ControlledProcess {
public:
    FakeHandle(FakePlatform& platform, std::uint32_t id, std::shared_ptr<FakeProcess> process)
        : platform_(platform), id_(id), process_(std::move(process)) {}

    std::uint32_t id() const override { return id_; }
    std::uint64_t startTime() const override { return process_->startTime; }
    pf::ProcessResult<std::string> imagePath() override {
        if (process_->noImage) return pf::ProcessResult<std::string>::Failure(FakeError(kInvalidParameter));
        return process_->devicePath;
    }
    pf::ProcessResult<std::string> nameWithoutImage() override {
        return pf::ProcessResult<std::string>::Failure(FakeError(kInvalidParameter));
    }
    pf::ProcessResult<bool> isWow64() override {
        if (process_->failWow64) return pf::ProcessResult<bool>::Failure(FakeError(kAccessDenied));
        return process_->isWow64;
    }
    pf::ProcessResult<std::uint32_t> handleCount() override {
        if (process_->failHandleCount) return pf::ProcessResult<std::uint32_t>::Failure(FakeError(kAccessDenied));
        return process_->handleCount;
    }
    pf::ProcessResult<pf::MemoryCounters> memoryCounters() override {
        if (process_->failMemory) return pf::ProcessResult<pf::MemoryCounters>::Failure(FakeError(kAccessDenied));
        pf::MemoryCounters counters;
        counters.recordSize = 80;
        counters.workingSetSize = 4096 * id_;
        return counters;
    }
    pf::ProcessResult<std::string> owner() override {
        if (process_->failOwner) return pf::ProcessResult<std::string>::Failure(FakeError(kAccessDenied));
        return process_->owner;
    }
    pf::ProcessResult<pf::ProcessTimes> times() override {
        if (process_->failTimes) return pf::ProcessResult<pf::ProcessTimes>::Failure(FakeError(kAccessDenied));
        return process_->times;
    }
    void requestClose() override { ++process_->closeRequests; }
    FakeProcess& process() { return *process_; }
    pf::WaitOutcome waitForExit(std::chrono::milliseconds limit) override;
    pf::ProcessResult<pf::ExitState> exitState() override {
        return process_->alive ? pf::ExitState{} : pf::ExitState{false, 0u};
    }
    // Ends it with the code it shows while running, as the system does.
    pf::ProcessStatus terminate() override {
        ++process_->terminations;
        process_->terminatedWith = process_->exitCodeWhileRunning;
        if (process_->terminateError != 0) return pf::ProcessStatus::Failure(FakeError(process_->terminateError));
        process_->alive = false;
        return pf::ProcessStatus::Success();
    }

private:
    FakePlatform& platform_;
    std::uint32_t id_;
    std::shared_ptr<FakeProcess> process_;
};

class FakePlatform : public pf::Processes,
                     public pf::ProcessControl,
                     public pf::SettingsKey,
                     public pf::SystemFacts,
                     public pf::FileSystem,
                     public pf::Desktop,
                     public pf::Network,
                     public pf::DetailsReaders,
                     public pf::ProgramSignals {
public:
    FakePlatform() {
        drives = {{"C:", "\\Device\\HarddiskVolume1", "\\Device\\HarddiskVolume1"},
                  {"D:", "\\Device\\HarddiskVolume10", "\\Device\\HarddiskVolume10"}};
    }

    // Adds a running process at the end of the system's order.
    FakeProcess& Add(std::uint32_t id, const std::string& devicePath) {
        auto process = std::make_shared<FakeProcess>();
        process->devicePath = devicePath;
        processes[id] = process;
        order.push_back(id);
        return *process;
    }
    // A process on C: with the given file name.
    FakeProcess& AddOnC(std::uint32_t id, const std::string& fileName) {
        return Add(id, "\\Device\\HarddiskVolume1\\Programs\\" + fileName);
    }
    FakeProcess& Process(std::uint32_t id) { return *processes.at(id); }
    // The process ends; its id is free again.
    void Exit(std::uint32_t id) { processes.at(id)->alive = false; }

    void Advance(std::chrono::steady_clock::duration by) { now += by; }

    // ---- processes
    pf::ProcessResult<std::vector<std::uint32_t>> enumerateProcessIds() override {
        if (enumerateError != 0)
            return pf::ProcessResult<std::vector<std::uint32_t>>::Failure(FakeError(enumerateError));
        return order;
    }
    // Every open of either role, with what it was opened for.
    pf::ProcessResult<std::unique_ptr<FakeHandle>> Open(std::uint32_t id, Access access) {
        ++opens;
        lastAccess = access;
        auto it = processes.find(id);
        if (it == processes.end() || !it->second->alive)
            return pf::ProcessResult<std::unique_ptr<FakeHandle>>::Failure(FakeError(kInvalidParameter));
        if (it->second->openError != 0 && !(it->second->limitedOpens && access == Access::List))
            return pf::ProcessResult<std::unique_ptr<FakeHandle>>::Failure(FakeError(it->second->openError));
        return std::make_unique<FakeHandle>(*this, id, it->second);
    }
    pf::ProcessResult<pf::ProcessHandlePtr> openProcess(std::uint32_t id) override {
        auto opened = Open(id, Access::Read);
        if (!opened) return pf::ProcessResult<pf::ProcessHandlePtr>::Failure(opened.error());
        return pf::ProcessHandlePtr(std::move(*opened));
    }
    pf::ProcessResult<pf::ProcessHandlePtr> openProcessWithPrivilege(std::uint32_t id) override {
        return openProcess(id);
    }
    pf::ProcessResult<pf::ProcessHandlePtr> openProcessToList(std::uint32_t id) override {
        auto opened = Open(id, Access::List);
        if (!opened) return pf::ProcessResult<pf::ProcessHandlePtr>::Failure(opened.error());
        return pf::ProcessHandlePtr(std::move(*opened));
    }
    pf::ProcessResult<std::string> peekImagePath(std::uint32_t id) override {
        auto opened = openProcess(id);
        if (!opened) return pf::ProcessResult<std::string>::Failure(opened.error());
        return (*opened)->imagePath();
    }
    pf::ProcessResult<std::uint32_t> parentProcessId(std::uint32_t) override {
        return pf::ProcessResult<std::uint32_t>::Failure(FakeError(kProcessGone));
    }
    pf::ProcessResult<std::unique_ptr<pf::ProcessEvents>> openProcessEvents() override {
        return pf::ProcessResult<std::unique_ptr<pf::ProcessEvents>>::Failure(FakeError(kProcessGone));
    }

    // ---- process control
    pf::ProcessResult<pf::ControlledProcessPtr> openForControl(std::uint32_t id) override {
        auto opened = Open(id, Access::Control);
        if (!opened) return pf::ProcessResult<pf::ControlledProcessPtr>::Failure(opened.error());
        return pf::ControlledProcessPtr(std::move(*opened));
    }
    std::unique_ptr<pf::ProcessBatch> newBatch() override;
    void requestWindowsClose(std::uint32_t id) override {
        windowCloseIds.push_back(id);
        auto it = processes.find(id);
        if (it != processes.end()) ++it->second->windowCloseRequests;
    }
    // The clock moves to each exit in turn, then to the end of the limit
    // when some process is still running.
    std::vector<bool> WaitForAll(const std::vector<FakeHandle*>& handles, std::chrono::milliseconds limit,
                                 const pf::ExitNotice& onExit);

    // ---- desktop
    pf::Result<bool> isRunningAsAdmin() override { return false; }
    pf::Result<bool> isUserInAdminGroup() override { return false; }
    bool hasDisplay() override { return false; }
    pf::ProgramLibraryOpen openProgramLibrary(const std::string& name) override {
        return {nullptr, "this system loads no library of " + name};
    }
    std::optional<pf::IconImage> readShellIcon(const std::string&) override { return std::nullopt; }
    pf::Status installElevationPolicy(const std::string&) override { return pf::Status::Success(); }

    // ---- network
    pf::HostIdentity hostIdentity(std::chrono::milliseconds) override { return {}; }
    bool hasInternetConnection(const std::string&) override { return true; }

    // ---- program signals
    void ignoreBrokenPipe() override {}
    std::unique_ptr<pf::StopRequests> watchStopRequests() override { return pf::NoStopRequests(); }
    std::unique_ptr<pf::StopRequests> watchStopRequestsWithoutWindow() override { return pf::NoStopRequests(); }

    // ---- paths and drives
    std::vector<pf::DriveMapping> queryDriveMappings() override { return drives; }
    // The C runtime's split of a Windows path.
    pf::PathParts splitPath(const std::string& path) override {
        pf::PathParts parts;
        std::string rest = path;
        if (rest.size() >= 2 && rest[1] == ':') {
            parts.drive = rest.substr(0, 2);
            rest.erase(0, 2);
        }
        const auto slash = rest.find_last_of("\\/");
        std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
        parts.folder = slash == std::string::npos ? "" : rest.substr(0, slash + 1);
        const auto dot = file.find_last_of('.');
        parts.baseName = dot == std::string::npos ? file : file.substr(0, dot);
        parts.extension = dot == std::string::npos ? "" : file.substr(dot + 1);
        parts.fileName = parts.baseName + "." + parts.extension;
        return parts;
    }
    char pathSeparator() const override { return '\\'; }
    std::string executableSuffix() const override { return suffix; }
    std::vector<pf::CriticalProcess> criticalProcesses() const override {
        return {{"svchost.exe", "Hosts services."}, {"csrss.exe", "The user-mode part of the subsystem."}};
    }

    // ---- errors, clock, system
    std::string errorText(pf::ErrorCode code) override { return "system text " + std::to_string(code) + "\r\n"; }
    std::uint32_t ownProcessId() const override { return ownId; }
    std::chrono::steady_clock::duration monotonicNow() override { return now; }
    pf::OsVersion osVersion() override { return facts; }
    // As on a system that knows critical processes by name only.
    bool isCriticalProcessId(std::uint32_t) override { return false; }
    bool asksCriticalBeforeClose() const override { return false; }
    pf::BitnessFacts bitness() override { return bitnessFacts; }

    // ---- settings key
    pf::Result<pf::SettingValue> readSetting(const std::string& key, const std::string& name,
                                             std::size_t maxBytes) override {
        auto k = settings.find(key);
        if (k == settings.end()) return pf::Result<pf::SettingValue>::Failure(kFileNotFound);
        auto v = k->second.find(name);
        if (v == k->second.end()) return pf::Result<pf::SettingValue>::Failure(kFileNotFound);
        if (v->second.bytes.size() > maxBytes) return pf::Result<pf::SettingValue>::Failure(kMoreData);
        return v->second;
    }
    pf::Status writeSetting(const std::string& key, const std::string& name, const pf::SettingValue& value,
                            std::size_t maxBytes) override {
        if (value.bytes.size() > maxBytes) return pf::Status::Failure(kMoreData);
        auto k = settings.find(key);
        if (k == settings.end()) return pf::Status::Failure(kFileNotFound);
        k->second[name] = value;
        return pf::Status::Success();
    }
    pf::Status createSettingsKey(const std::string& key) override {
        settings[key];  // keeps an existing key's values
        return pf::Status::Success();
    }
    bool isMissingKey(const pf::Status& failed) const override { return failed.error == kFileNotFound; }

    // ---- environment and shell
    std::string programDataFolder() override { return programData; }
    pf::Status createFolder(const std::string& path) override {
        folders.push_back(path);
        return pf::Status::Success();
    }
    bool fileExists(const std::string& path) override {
        for (const auto& f : folders)
            if (f == path) return true;
        return false;
    }
    std::string ownExecutablePath() override { return "C:\\Programs\\quietreaper.exe"; }
    std::string findIconFile(const std::string&) override { return {}; }
    pf::Status openUrl(const std::string&) override { return pf::Status::Failure(kAccessDenied); }
    pf::Status relaunchElevated(const std::vector<std::string>&) override { return pf::Status::Failure(kAccessDenied); }
    bool isServiceHost(std::uint32_t, const std::string&) override { return false; }
    pf::Result<pf::FileVersionResource> readFileVersion(const std::string&) override {
        return pf::Result<pf::FileVersionResource>::Failure(kAccessDenied);
    }
    pf::Result<std::vector<pf::ModuleEntry>> readModules(std::uint32_t) override {
        return pf::Result<std::vector<pf::ModuleEntry>>::Failure(kAccessDenied);
    }
    pf::ServicesAnswer queryServices(std::uint32_t) override { return {}; }
    pf::Result<std::string> readCommandLine(std::uint32_t) override {
        return pf::Result<std::string>::Failure(kAccessDenied);
    }
    pf::Result<pf::FileAttributeData> readFileAttributes(const std::string&) override {
        return pf::Result<pf::FileAttributeData>::Failure(kAccessDenied);
    }

    // Scripted state, public for the tests.
    std::map<std::uint32_t, std::shared_ptr<FakeProcess>> processes;
    std::vector<std::uint32_t> order;
    std::vector<pf::DriveMapping> drives;
    pf::ErrorCode enumerateError = 0;
    std::string suffix = ".exe";
    std::chrono::steady_clock::duration now{std::chrono::seconds(1000)};
    pf::OsVersion facts;
    pf::BitnessFacts bitnessFacts;
    std::map<std::string, std::map<std::string, pf::SettingValue>> settings;
    std::string programData = "C:\\ProgramData";
    std::vector<std::string> folders;
    std::vector<std::uint32_t> windowCloseIds;
    std::uint32_t ownId = 4242;  // this program's own process
    int opens = 0;
    int closeAllCalls = 0;
    std::vector<std::size_t> waitAllSizes;  // handles of each batch wait
    Access lastAccess = Access::Read;
};

inline pf::WaitOutcome FakeHandle::waitForExit(std::chrono::milliseconds limit) {
    if (process_->waitFails) return pf::WaitOutcome::Failed;
    const bool asked = process_->closeRequests > 0 || process_->windowCloseRequests > 0;
    if (process_->alive && asked && process_->closesOnRequest && process_->closeDelay <= limit) {
        platform_.Advance(process_->closeDelay);
        process_->alive = false;
        return pf::WaitOutcome::Exited;
    }
    if (!process_->alive) return pf::WaitOutcome::Exited;
    platform_.Advance(limit);
    return pf::WaitOutcome::TimedOut;
}

inline std::vector<bool> FakePlatform::WaitForAll(const std::vector<FakeHandle*>& handles,
                                                  std::chrono::milliseconds limit, const pf::ExitNotice& onExit) {
    waitAllSizes.push_back(handles.size());
    const auto start = now;
    std::vector<std::pair<std::chrono::milliseconds, std::size_t>> exits;
    std::vector<bool> exited(handles.size(), false);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        FakeProcess& p = handles[i]->process();
        const bool asked = p.closeRequests > 0 || p.windowCloseRequests > 0;
        if (p.waitFails) continue;
        if (!p.alive) exits.push_back({std::chrono::milliseconds(0), i});
        else if (asked && p.closesOnRequest && p.closeDelay <= limit) exits.push_back({p.closeDelay, i});
    }
    std::stable_sort(exits.begin(), exits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [delay, i] : exits) {
        now = start + delay;
        handles[i]->process().alive = false;
        exited[i] = true;
        if (onExit) onExit(i);
    }
    if (exits.size() < handles.size()) now = start + limit;
    return exited;
}

// The fake's batch: its members are the fake's own handles.
class FakeBatch : public pf::ProcessBatch {
public:
    explicit FakeBatch(FakePlatform& platform) : platform_(platform) {}
    pf::ProcessResult<pf::ControlledProcess*> add(std::uint32_t id, std::uint64_t expectedStartTime) override {
        auto opened = platform_.Open(id, Access::Control);
        if (!opened) return pf::ProcessResult<pf::ControlledProcess*>::Failure(opened.error());
        if (expectedStartTime != 0 && (*opened)->startTime() != expectedStartTime)
            return pf::ProcessResult<pf::ControlledProcess*>::Failure(FakeError(kProcessGone));
        members_.push_back(std::move(*opened));
        return static_cast<pf::ControlledProcess*>(members_.back().get());
    }
    void requestCloseAll() override {
        ++platform_.closeAllCalls;
        for (FakeHandle* member : Live()) member->requestClose();
    }
    std::vector<bool> waitForAllExit(std::chrono::milliseconds limit, const pf::ExitNotice& onExit) override {
        return platform_.WaitForAll(Live(), limit, onExit);
    }
    void release(pf::ControlledProcess* member) override {
        for (auto& kept : members_)
            if (kept && static_cast<pf::ControlledProcess*>(kept.get()) == member) kept.reset();
    }

private:
    std::vector<FakeHandle*> Live() const {
        std::vector<FakeHandle*> live;
        for (const auto& kept : members_)
            if (kept) live.push_back(kept.get());
        return live;
    }
    FakePlatform& platform_;
    std::vector<std::unique_ptr<FakeHandle>> members_;
};

inline std::unique_ptr<pf::ProcessBatch> FakePlatform::newBatch() { return std::make_unique<FakeBatch>(*this); }

// The engine's roles, all played by one object.
template <typename AllRoles>
EngineRoles EngineRolesFrom(AllRoles& all) {
    return {all, all, all, all};
}

// Answers every question the same way and remembers who was asked.
class ScriptedConfirmation : public qr::KillConfirmation {
public:
    explicit ScriptedConfirmation(qr::ConfirmResult answer) : answer_(answer) {}
    qr::ConfirmResult ConfirmKillCritical(std::int32_t id, const std::string& name, const std::string& path) override {
        asked.push_back({"critical", id, name, path});
        return answer_;
    }
    qr::ConfirmResult ConfirmTerminate(std::int32_t id, const std::string& name, const std::string& path) override {
        asked.push_back({"terminate", id, name, path});
        return answer_;
    }
    struct Question {
        std::string dialog;
        std::int32_t id;
        std::string name, path;
    };
    std::vector<Question> asked;

private:
    qr::ConfirmResult answer_;
};

}  // namespace qr::test
