#pragma once
// The platform layer on Linux.

#include "platform/linux/host_identity.h"
#include "platform/linux/desktop_icon_finder.h"
#include "platform/linux/linux_process_handle.h"
#include "platform/linux/package_version_reader.h"
#include "platform/platform.h"

namespace qr::platform::linux_impl {

class LinuxPlatform final : public Platform {
public:
    LinuxPlatform();

    Result<std::vector<std::uint32_t>> enumerateProcessIds() override;
    Result<ProcessHandlePtr> openProcess(std::uint32_t id, ProcessAccess access) override;
    Result<ProcessHandlePtr> OpenProcessWithDebugPrivilege(std::uint32_t id, ProcessAccess access) override;
    void requestWindowsClose(std::uint32_t id) override;
    void requestCloseAll(const std::vector<ProcessHandle*>& handles) override;
    std::vector<bool> waitForAllExit(const std::vector<ProcessHandle*>& handles, std::chrono::milliseconds limit,
                                     const ExitNotice& onExit = {}) override;
    Result<bool> IsRunningAsAdmin() override;
    Result<bool> IsUserInAdminGroup() override;

    std::vector<DriveMapping> queryDriveMappings() override;
    PathParts splitPath(const std::string& path) override;
    char pathSeparator() const override { return '/'; }
    std::string executableSuffix() const override { return {}; }
    std::vector<CriticalProcess> criticalProcesses() const override;
    bool isCriticalProcessId(std::uint32_t id) override;
    bool asksCriticalBeforeClose() const override { return true; }

    void ignoreBrokenPipe() override;
    std::unique_ptr<StopRequests> watchStopRequests() override;
    std::string errorText(ErrorCode code) override;
    ErrorCode processGoneError() const override;
    std::uint32_t ownProcessId() const override;
    std::chrono::steady_clock::duration monotonicNow() override;
    SystemFacts systemFacts() override;
    BitnessFacts bitness() override;

    Result<SettingValue> readSetting(const std::string& key, const std::string& name, std::size_t maxBytes) override;
    Status writeSetting(const std::string& key, const std::string& name, const SettingValue& value) override;
    Status createSettingsKey(const std::string& key) override;
    ErrorCode moreDataError() const override;
    ErrorCode missingKeyError() const override;

    std::string programDataFolder() override;
    Status createFolder(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    std::string ownExecutablePath() override;
    HostIdentity hostIdentity(std::chrono::milliseconds resolveLimit) override { return ReadHostIdentity(resolveLimit); }
    bool hasInternetConnection(const std::string& webHost) override;
    bool hasDisplay() override;
    ProgramLibraryOpen openProgramLibrary(const std::string& name) override;

    std::string findIconFile(const std::string& executablePath) override;
    Status openUrl(const std::string& url) override;
    Status relaunchElevated(const std::vector<std::string>& arguments) override;
    Status installElevationPolicy(const std::string& programPath) override;
    bool isServiceHost(std::uint32_t id, const std::string& name) override;

    Result<FileVersionResource> readFileVersion(const std::string& path) override;
    Result<std::vector<ModuleEntry>> readModules(std::uint32_t id) override;
    ServicesAnswer queryServices(std::uint32_t id) override;
    Result<std::string> readCommandLine(std::uint32_t id) override;
    Result<std::uint32_t> parentProcessId(std::uint32_t id) override;
    Result<std::unique_ptr<ProcessEvents>> openProcessEvents() override;
    Result<std::string> peekImagePath(std::uint32_t id) override;
    Result<FileAttributeData> readFileAttributes(const std::string& path) override;

private:
    ProcessContext context_;
    std::size_t lastProcessCount_ = 0;  // sizes the next listing
    DesktopIconFinder icons_;
    PackageVersionReader versions_;
};

}  // namespace qr::platform::linux_impl
