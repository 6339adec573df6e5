#pragma once
// An in-memory platform for the engine's and the application's rules: a
// process list of any size, a Windows-style drive map, scripted kill
// outcomes, a settings key and a clock that only moves when told to.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/kill_reporting.h"
#include "platform/platform.h"
#include "recording_output.h"

namespace qr::test {

namespace pf = qr::platform;

inline constexpr pf::ErrorCode kAccessDenied = 5;
inline constexpr pf::ErrorCode kInvalidParameter = 87;
inline constexpr pf::ErrorCode kProcessGone = 3;
inline constexpr pf::ErrorCode kFileNotFound = 2;
inline constexpr pf::ErrorCode kMoreData = 234;

struct FakeProcess {
    std::string devicePath;
    std::uint64_t startTime = 1;
    std::string owner = "\\\\HOST\\user";
    pf::ErrorCode openError = 0;  // refuses to be opened
    bool noImage = false;         // no image path (like a kernel thread)
    bool failHandleCount = false, failMemory = false, failOwner = false, failTimes = false, failWow64 = false;
    bool isWow64 = false;
    std::uint32_t handleCount = 42;
    pf::ProcessTimes times{132000000000000000ull, 0, 1000, 2000};

    // Kill behaviour.
    bool closesOnRequest = true;                  // exits within the grace period once asked
    std::chrono::milliseconds closeDelay{40};     // how long it takes to close
    std::uint32_t exitCodeWhileRunning = pf::kStillActive;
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

class FakeHandle : public pf::ProcessHandle {
public:
    FakeHandle(FakePlatform& platform, std::uint32_t id, std::shared_ptr<FakeProcess> process)
        : platform_(platform), id_(id), process_(std::move(process)) {}

    std::uint32_t id() const override { return id_; }
    std::uint64_t startTime() const override { return process_->startTime; }
    pf::Result<std::string> imagePath() override {
        if (process_->noImage) return pf::Result<std::string>::Failure(kInvalidParameter);
        return process_->devicePath;
    }
    pf::Result<std::string> nameWithoutImage() override { return pf::Result<std::string>::Failure(kInvalidParameter); }
    pf::Result<bool> isWow64() override {
        if (process_->failWow64) return pf::Result<bool>::Failure(kAccessDenied);
        return process_->isWow64;
    }
    pf::Result<std::uint32_t> handleCount() override {
        if (process_->failHandleCount) return pf::Result<std::uint32_t>::Failure(kAccessDenied);
        return process_->handleCount;
    }
    pf::Result<pf::MemoryCounters> memoryCounters() override {
        if (process_->failMemory) return pf::Result<pf::MemoryCounters>::Failure(kAccessDenied);
        pf::MemoryCounters counters;
        counters.recordSize = 80;
        counters.workingSetSize = 4096 * id_;
        return counters;
    }
    pf::Result<std::string> owner() override {
        if (process_->failOwner) return pf::Result<std::string>::Failure(kAccessDenied);
        return process_->owner;
    }
    pf::Result<pf::ProcessTimes> times() override {
        if (process_->failTimes) return pf::Result<pf::ProcessTimes>::Failure(kAccessDenied);
        return process_->times;
    }
    void requestClose() override { ++process_->closeRequests; }
    FakeProcess& process() { return *process_; }
    pf::WaitOutcome waitForExit(std::chrono::milliseconds limit) override;
    pf::Result<std::uint32_t> exitCode() override {
        return process_->alive ? process_->exitCodeWhileRunning : 0u;
    }
    pf::Status terminate(std::uint32_t exitCode) override {
        ++process_->terminations;
        process_->terminatedWith = exitCode;
        if (process_->terminateError != 0) return pf::Status::Failure(process_->terminateError);
        process_->alive = false;
        return pf::Status::Success();
    }

private:
    FakePlatform& platform_;
    std::uint32_t id_;
    std::shared_ptr<FakeProcess> process_;
};

class FakePlatform : public pf::Platform {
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
    pf::Result<std::vector<std::uint32_t>> enumerateProcessIds() override {
        if (enumerateError != 0) return pf::Result<std::vector<std::uint32_t>>::Failure(enumerateError);
        return order;
    }
    pf::Result<pf::ProcessHandlePtr> openProcess(std::uint32_t id, pf::ProcessAccess access) override {
        ++opens;
        lastAccess = access;
        auto it = processes.find(id);
        if (it == processes.end() || !it->second->alive)
            return pf::Result<pf::ProcessHandlePtr>::Failure(kInvalidParameter);
        if (it->second->openError != 0) return pf::Result<pf::ProcessHandlePtr>::Failure(it->second->openError);
        return pf::ProcessHandlePtr(std::make_unique<FakeHandle>(*this, id, it->second));
    }
    pf::Result<pf::ProcessHandlePtr> OpenProcessWithDebugPrivilege(std::uint32_t id, pf::ProcessAccess access) override {
        return openProcess(id, access);
    }
    void requestWindowsClose(std::uint32_t id) override {
        windowCloseIds.push_back(id);
        auto it = processes.find(id);
        if (it != processes.end()) ++it->second->windowCloseRequests;
    }
    void requestCloseAll(const std::vector<pf::ProcessHandle*>& handles) override {
        ++closeAllCalls;
        Platform::requestCloseAll(handles);
    }
    std::vector<bool> waitForAllExit(const std::vector<pf::ProcessHandle*>& handles, std::chrono::milliseconds limit,
                                     const ExitNotice& onExit = {}) override;
    pf::Result<bool> IsRunningAsAdmin() override { return false; }
    pf::Result<bool> IsUserInAdminGroup() override { return false; }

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
    pf::ErrorCode processGoneError() const override { return kProcessGone; }
    std::uint32_t ownProcessId() const override { return ownId; }
    std::chrono::steady_clock::duration monotonicNow() override { return now; }
    pf::SystemFacts systemFacts() override { return facts; }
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
    pf::Status writeSetting(const std::string& key, const std::string& name, const pf::SettingValue& value) override {
        auto k = settings.find(key);
        if (k == settings.end()) return pf::Status::Failure(kFileNotFound);
        k->second[name] = value;
        return pf::Status::Success();
    }
    pf::Status createSettingsKey(const std::string& key) override {
        settings[key];  // keeps an existing key's values
        return pf::Status::Success();
    }
    pf::ErrorCode moreDataError() const override { return kMoreData; }
    pf::ErrorCode missingKeyError() const override { return kFileNotFound; }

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
    pf::SystemFacts facts;
    pf::BitnessFacts bitnessFacts;
    std::map<std::string, std::map<std::string, pf::SettingValue>> settings;
    std::string programData = "C:\\ProgramData";
    std::vector<std::string> folders;
    std::vector<std::uint32_t> windowCloseIds;
    std::uint32_t ownId = 4242;  // this program's own process
    int opens = 0;
    int closeAllCalls = 0;
    std::vector<std::size_t> waitAllSizes;  // handles of each batch wait
    pf::ProcessAccess lastAccess = pf::ProcessAccess::Full;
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

// The clock moves to each exit in turn, then to the end of the limit when
// some process is still running.
inline std::vector<bool> FakePlatform::waitForAllExit(const std::vector<pf::ProcessHandle*>& handles,
                                                      std::chrono::milliseconds limit, const ExitNotice& onExit) {
    waitAllSizes.push_back(handles.size());
    const auto start = now;
    std::vector<std::pair<std::chrono::milliseconds, std::size_t>> exits;
    std::vector<bool> exited(handles.size(), false);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        FakeProcess& p = static_cast<FakeHandle*>(handles[i])->process();
        const bool asked = p.closeRequests > 0 || p.windowCloseRequests > 0;
        if (p.waitFails) continue;
        if (!p.alive) exits.push_back({std::chrono::milliseconds(0), i});
        else if (asked && p.closesOnRequest && p.closeDelay <= limit) exits.push_back({p.closeDelay, i});
    }
    std::stable_sort(exits.begin(), exits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [delay, i] : exits) {
        now = start + delay;
        static_cast<FakeHandle*>(handles[i])->process().alive = false;
        exited[i] = true;
        if (onExit) onExit(i);
    }
    if (exits.size() < handles.size()) now = start + limit;
    return exited;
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
