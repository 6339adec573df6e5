#pragma once
// What the view's window tests share: the system platform with a few facts
// a test can change (elevation, icon files, the relaunch), a recording
// output pane, helper processes (helper_process.h), and the list read
// row by row.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

#include "child_process.h"
#include "report/reporting.h"
#include "event_pump.h"
#include "helper_process.h"
#include "engine/process_engine.h"
#include "platform/platform.h"
#include "recording_output.h"
#include "view_child.h"

namespace qr::test {

namespace pf = qr::platform;

// The real system, except what a test overrides.
class SteerablePlatform : public pf::Processes,
                          public pf::ProcessControl,
                          public pf::SettingsKey,
                          public pf::SystemFacts,
                          public pf::FileSystem,
                          public pf::Desktop,
                          public pf::Network,
                          public pf::DetailsReaders,
                          public pf::ProgramSignals {
public:
    std::unique_ptr<pf::SystemPlatform> owned = pf::CreateSystemPlatform();
    pf::PlatformRoles real = owned->roles();
    std::optional<bool> runningAsAdmin;              // overrides isRunningAsAdmin
    std::optional<bool> internetConnection;          // overrides hasInternetConnection
    std::map<std::string, std::string> iconFiles;    // executable -> icon file
    std::map<std::string, pf::IconImage> shellIcons; // icon file -> the icon the system draws for it
    std::function<pf::Status(const std::vector<std::string>&)> relaunch;
    std::map<std::string, int> iconLookups;          // executable -> findIconFile calls
    std::vector<std::vector<std::string>> relaunchArguments;

    std::set<std::uint32_t> unlisted;  // left out of the system's list of processes
    pf::ProcessResult<std::vector<std::uint32_t>> enumerateProcessIds() override {
        auto ids = real.processes.enumerateProcessIds();
        if (ids && !unlisted.empty())
            ids->erase(std::remove_if(ids->begin(), ids->end(), [this](std::uint32_t id) { return unlisted.count(id) != 0; }),
                       ids->end());
        return ids;
    }
    pf::ProcessResult<pf::ProcessHandlePtr> openProcess(std::uint32_t id) override {
        return real.processes.openProcess(id);
    }
    pf::ProcessResult<pf::ProcessHandlePtr> openProcessWithPrivilege(std::uint32_t id) override {
        return real.processes.openProcessWithPrivilege(id);
    }
    std::uint32_t ownProcessId() const override { return real.processes.ownProcessId(); }
    pf::ProcessResult<std::string> peekImagePath(std::uint32_t id) override {
        return real.processes.peekImagePath(id);
    }
    pf::ProcessResult<std::unique_ptr<pf::ProcessEvents>> openProcessEvents() override {
        return real.processes.openProcessEvents();
    }
    pf::ProcessResult<std::uint32_t> parentProcessId(std::uint32_t id) override {
        return real.processes.parentProcessId(id);
    }

    pf::ProcessResult<pf::ControlledProcessPtr> openForControl(std::uint32_t id) override {
        return real.control.openForControl(id);
    }
    std::unique_ptr<pf::ProcessBatch> newBatch() override { return real.control.newBatch(); }
    void requestWindowsClose(std::uint32_t id) override { real.control.requestWindowsClose(id); }

    pf::Result<pf::SettingValue> readSetting(const std::string& key, const std::string& name,
                                             std::size_t maxBytes) override {
        return real.settingsKey.readSetting(key, name, maxBytes);
    }
    pf::Status writeSetting(const std::string& key, const std::string& name, const pf::SettingValue& value,
                            std::size_t maxBytes) override {
        return real.settingsKey.writeSetting(key, name, value, maxBytes);
    }
    pf::Status createSettingsKey(const std::string& key) override { return real.settingsKey.createSettingsKey(key); }
    bool isMissingKey(const pf::Status& failed) const override { return real.settingsKey.isMissingKey(failed); }

    std::string errorText(pf::ErrorCode code) override { return real.facts.errorText(code); }
    std::chrono::steady_clock::duration monotonicNow() override { return real.facts.monotonicNow(); }
    pf::OsVersion osVersion() override { return real.facts.osVersion(); }
    pf::BitnessFacts bitness() override { return real.facts.bitness(); }
    std::vector<pf::CriticalProcess> criticalProcesses() const override { return real.facts.criticalProcesses(); }
    bool isCriticalProcessId(std::uint32_t id) override { return real.facts.isCriticalProcessId(id); }
    bool asksCriticalBeforeClose() const override { return real.facts.asksCriticalBeforeClose(); }

    std::vector<pf::DriveMapping> queryDriveMappings() override { return real.files.queryDriveMappings(); }
    pf::PathParts splitPath(const std::string& path) override { return real.files.splitPath(path); }
    char pathSeparator() const override { return real.files.pathSeparator(); }
    std::string executableSuffix() const override { return real.files.executableSuffix(); }
    std::string programDataFolder() override { return real.files.programDataFolder(); }
    pf::Status createFolder(const std::string& path) override { return real.files.createFolder(path); }
    bool fileExists(const std::string& path) override { return real.files.fileExists(path); }
    std::string ownExecutablePath() override { return real.files.ownExecutablePath(); }

    bool hasDisplay() override { return real.desktop.hasDisplay(); }
    pf::ProgramLibraryOpen openProgramLibrary(const std::string& name) override {
        return real.desktop.openProgramLibrary(name);
    }
    std::string findIconFile(const std::string& executablePath) override {
        ++iconLookups[executablePath];
        if (auto it = iconFiles.find(executablePath); it != iconFiles.end()) return it->second;
        return real.desktop.findIconFile(executablePath);
    }
    std::optional<pf::IconImage> readShellIcon(const std::string& iconFile) override {
        if (auto it = shellIcons.find(iconFile); it != shellIcons.end()) return it->second;
        return real.desktop.readShellIcon(iconFile);
    }
    pf::Status openUrl(const std::string& url) override { return real.desktop.openUrl(url); }
    pf::Result<bool> isRunningAsAdmin() override {
        if (runningAsAdmin) return *runningAsAdmin;
        return real.desktop.isRunningAsAdmin();
    }
    pf::Result<bool> isUserInAdminGroup() override { return real.desktop.isUserInAdminGroup(); }
    pf::Status relaunchElevated(const std::vector<std::string>& arguments) override {
        relaunchArguments.push_back(arguments);
        return relaunch ? relaunch(arguments) : pf::Status::Failure(1);
    }
    pf::Status installElevationPolicy(const std::string& programPath) override {
        return real.desktop.installElevationPolicy(programPath);
    }

    pf::HostIdentity hostIdentity(std::chrono::milliseconds resolveLimit) override {
        return real.network.hostIdentity(resolveLimit);
    }
    bool hasInternetConnection(const std::string& webHost) override {
        if (internetConnection) return *internetConnection;
        return real.network.hasInternetConnection(webHost);
    }

    bool isServiceHost(std::uint32_t id, const std::string& name) override {
        return real.details.isServiceHost(id, name);
    }
    pf::Result<pf::FileVersionResource> readFileVersion(const std::string& path) override {
        return real.details.readFileVersion(path);
    }
    pf::Result<std::vector<pf::ModuleEntry>> readModules(std::uint32_t id) override {
        return real.details.readModules(id);
    }
    pf::ServicesAnswer queryServices(std::uint32_t id) override { return real.details.queryServices(id); }
    pf::Result<std::string> readCommandLine(std::uint32_t id) override {
        ++commandLineReads[id];
        return real.details.readCommandLine(id);
    }
    pf::Result<pf::FileAttributeData> readFileAttributes(const std::string& path) override {
        return real.details.readFileAttributes(path);
    }
    pf::ProcessSampler* processSampler() override { return real.processes.processSampler(); }
    pf::ProcessResult<pf::ProcessHandlePtr> openProcessToList(std::uint32_t id) override {
        return real.processes.openProcessToList(id);
    }
    std::map<std::uint32_t, int> commandLineReads;  // by the process data page, as it shows a process

    void ignoreBrokenPipe() override { real.signals.ignoreBrokenPipe(); }
    std::unique_ptr<pf::StopRequests> watchStopRequests() override { return real.signals.watchStopRequests(); }
    std::unique_ptr<pf::StopRequests> watchStopRequestsWithoutWindow() override {
        return real.signals.watchStopRequestsWithoutWindow();
    }
};

// The engine's roles, all played by one object.
template <typename AllRoles>
EngineRoles EngineRolesFrom(AllRoles& all) {
    return {all, all, all, all};
}


// Rows of the list as texts of one column.
inline std::vector<std::string> ColumnTexts(wxListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(std::string(list.GetItemText(row, column).utf8_str()));
    return texts;
}

inline std::vector<long> SelectedRowsOf(wxListCtrl& list) {
    std::vector<long> rows;
    for (long item = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list.GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(item);
    return rows;
}

// The row of a process id, or -1.
inline long RowOfProcess(wxListCtrl& list, std::uint32_t pid) {
    const std::string id = std::to_string(pid);
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 2).utf8_str().data() == id) return row;
    return -1;
}

inline void SelectOnly(wxListCtrl& list, const std::vector<long>& rows) {
    for (long row : SelectedRowsOf(list)) list.SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (long row : rows) list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

}  // namespace qr::test
