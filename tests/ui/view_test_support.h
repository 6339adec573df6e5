#pragma once
// What the view's window tests share: the system platform with a few facts
// a test can change (elevation, icon files, the relaunch), a recording
// output pane, and helper processes started and reaped through wx.

#include <gtest/gtest.h>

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
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include "child_process.h"
#include "engine/kill_reporting.h"
#include "event_pump.h"
#include "platform/platform.h"
#include "recording_output.h"

namespace qr::test {

namespace pf = qr::platform;

// The real system, except what a test overrides.
class SteerablePlatform : public pf::Platform {
public:
    std::unique_ptr<pf::Platform> owned = pf::CreateSystemPlatform();
    pf::Platform& real = *owned;
    std::optional<bool> runningAsAdmin;              // overrides IsRunningAsAdmin
    std::optional<bool> internetConnection;          // overrides hasInternetConnection
    std::map<std::string, std::string> iconFiles;    // executable -> icon file
    std::map<std::string, pf::IconImage> shellIcons; // icon file -> the icon the system draws for it
    std::function<pf::Status(const std::vector<std::string>&)> relaunch;
    std::map<std::string, int> iconLookups;          // executable -> findIconFile calls
    std::vector<std::vector<std::string>> relaunchArguments;

    pf::Result<std::vector<std::uint32_t>> enumerateProcessIds() override { return real.enumerateProcessIds(); }
    pf::Result<pf::ProcessHandlePtr> openProcess(std::uint32_t id, pf::ProcessAccess access) override {
        return real.openProcess(id, access);
    }
    pf::Result<pf::ProcessHandlePtr> OpenProcessWithDebugPrivilege(std::uint32_t id, pf::ProcessAccess access) override {
        return real.OpenProcessWithDebugPrivilege(id, access);
    }
    void requestWindowsClose(std::uint32_t id) override { real.requestWindowsClose(id); }
    pf::Result<std::unique_ptr<pf::ProcessEvents>> openProcessEvents() override { return real.openProcessEvents(); }
    pf::Result<std::uint32_t> parentProcessId(std::uint32_t id) override { return real.parentProcessId(id); }
    void requestCloseAll(const std::vector<pf::ProcessHandle*>& handles) override { real.requestCloseAll(handles); }
    std::vector<bool> waitForAllExit(const std::vector<pf::ProcessHandle*>& handles, std::chrono::milliseconds limit,
                                     const ExitNotice& onExit = {}) override {
        return real.waitForAllExit(handles, limit, onExit);
    }
    std::uint32_t ownProcessId() const override { return real.ownProcessId(); }
    pf::Result<bool> IsRunningAsAdmin() override {
        if (runningAsAdmin) return *runningAsAdmin;
        return real.IsRunningAsAdmin();
    }
    pf::Result<bool> IsUserInAdminGroup() override { return real.IsUserInAdminGroup(); }
    std::vector<pf::DriveMapping> queryDriveMappings() override { return real.queryDriveMappings(); }
    pf::PathParts splitPath(const std::string& path) override { return real.splitPath(path); }
    char pathSeparator() const override { return real.pathSeparator(); }
    std::string executableSuffix() const override { return real.executableSuffix(); }
    std::vector<pf::CriticalProcess> criticalProcesses() const override { return real.criticalProcesses(); }
    bool isCriticalProcessId(std::uint32_t id) override { return real.isCriticalProcessId(id); }
    bool asksCriticalBeforeClose() const override { return real.asksCriticalBeforeClose(); }
    std::string errorText(pf::ErrorCode code) override { return real.errorText(code); }
    pf::ErrorCode processGoneError() const override { return real.processGoneError(); }
    std::chrono::steady_clock::duration monotonicNow() override { return real.monotonicNow(); }
    pf::SystemFacts systemFacts() override { return real.systemFacts(); }
    pf::BitnessFacts bitness() override { return real.bitness(); }
    pf::Result<pf::SettingValue> readSetting(const std::string& key, const std::string& name,
                                             std::size_t maxBytes) override {
        return real.readSetting(key, name, maxBytes);
    }
    pf::Status writeSetting(const std::string& key, const std::string& name, const pf::SettingValue& value) override {
        return real.writeSetting(key, name, value);
    }
    pf::Status createSettingsKey(const std::string& key) override { return real.createSettingsKey(key); }
    pf::ErrorCode moreDataError() const override { return real.moreDataError(); }
    pf::ErrorCode missingKeyError() const override { return real.missingKeyError(); }
    std::string programDataFolder() override { return real.programDataFolder(); }
    pf::Status createFolder(const std::string& path) override { return real.createFolder(path); }
    bool fileExists(const std::string& path) override { return real.fileExists(path); }
    std::string ownExecutablePath() override { return real.ownExecutablePath(); }
    std::string findIconFile(const std::string& executablePath) override {
        ++iconLookups[executablePath];
        if (auto it = iconFiles.find(executablePath); it != iconFiles.end()) return it->second;
        return real.findIconFile(executablePath);
    }
    std::optional<pf::IconImage> readShellIcon(const std::string& iconFile) override {
        if (auto it = shellIcons.find(iconFile); it != shellIcons.end()) return it->second;
        return real.readShellIcon(iconFile);
    }
    pf::Status openUrl(const std::string& url) override { return real.openUrl(url); }
    bool hasInternetConnection(const std::string& webHost) override {
        if (internetConnection) return *internetConnection;
        return real.hasInternetConnection(webHost);
    }
    pf::Status relaunchElevated(const std::vector<std::string>& arguments) override {
        relaunchArguments.push_back(arguments);
        return relaunch ? relaunch(arguments) : pf::Status::Failure(1);
    }
    bool isServiceHost(std::uint32_t id, const std::string& name) override { return real.isServiceHost(id, name); }
    pf::Result<pf::FileVersionResource> readFileVersion(const std::string& path) override {
        return real.readFileVersion(path);
    }
    pf::Result<std::vector<pf::ModuleEntry>> readModules(std::uint32_t id) override { return real.readModules(id); }
    pf::ServicesAnswer queryServices(std::uint32_t id) override { return real.queryServices(id); }
    pf::Result<std::string> readCommandLine(std::uint32_t id) override {
        ++commandLineReads[id];
        return real.readCommandLine(id);
    }
    pf::Result<pf::FileAttributeData> readFileAttributes(const std::string& path) override {
        return real.readFileAttributes(path);
    }
    std::map<std::uint32_t, int> commandLineReads;  // by the process data page, as it shows a process
};


// A helper program started for one test; killed and reaped at the end.
class HelperProcess {
public:
    explicit HelperProcess(const std::string& path) : HelperProcess(std::vector<std::string>{path}) {}
    // A program with its arguments (UTF-8 texts).
    explicit HelperProcess(const std::vector<std::string>& command) {
        process_ = new wxProcess(wxPROCESS_REDIRECT);
        process_->Bind(wxEVT_END_PROCESS, [this](wxProcessEvent&) { ended_ = true; });
        std::vector<wxString> texts;
        for (const std::string& part : command) texts.push_back(wxString::FromUTF8(part));
        std::vector<const wchar_t*> argv;
        for (const wxString& text : texts) argv.push_back(text.wc_str());
        argv.push_back(nullptr);
        // wxExecute answers with a long (32 bits on Windows); 0 when nothing started.
        const long started = wxExecute(argv.data(), wxEXEC_ASYNC, process_);
        pid_ = started > 0 ? static_cast<std::uint32_t>(started) : 0;
    }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess() {
        if (pid_ > 0 && !ended_) {
            wxProcess::Kill(static_cast<int>(pid_), wxSIGKILL);
            WaitEnded();
        }
        if (ended_) delete process_;  // else wx owns it and deletes it when the child ends
        else process_->Detach();
    }
    std::uint32_t pid() const { return pid_; }
    bool ended() const { return ended_; }

    // At most 5 s for the helper's "ready" line, which a helper that is
    // killed at once may have written just before its end.
    bool WaitReady() {
        PumpUntil([this] { return ReadyLineRead() || ended_; }, std::chrono::seconds(5));
        return ReadyLineRead();
    }
    // At most 5 s for the end of the process to be noticed (and reaped).
    bool WaitEnded() { return PumpUntil([this] { return ended_; }, std::chrono::seconds(5)); }
    void KillNow() {
        if (pid_ > 0 && !ended_) wxProcess::Kill(static_cast<int>(pid_), wxSIGKILL);
        WaitEnded();
    }

private:
    // Takes what the helper has written so far; whether "ready" is among it.
    bool ReadyLineRead() {
        wxInputStream* out = process_->GetInputStream();
        while (out != nullptr && process_->IsInputAvailable()) {
            char c = 0;
            out->Read(&c, 1);
            if (out->LastRead() != 1) break;
            if (c == '\r') continue;  // Windows' text mode writes "\r\n" for each "\n"
            line_ += c;
        }
        return line_.find("ready\n") != std::string::npos;
    }

    wxProcess* process_ = nullptr;
    std::uint32_t pid_ = 0;
    bool ended_ = false;
    std::string line_;
};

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
