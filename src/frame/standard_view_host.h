#pragma once
// The view's host as the program has it: output lines to an output pane, the
// title and the closing of the top-level window, the dialogs of the other
// parts of the program, the event log and the details pages with the
// browser engine they share.

#include <functional>

#include "details/web_engine.h"
#include "engine/wx_kill_confirmation.h"
#include "app/program_parts.h"
#include "view/view_host.h"

class wxTopLevelWindow;

namespace qr {

class DialogAnswerer;
namespace platform {
class Platform;
}

class StandardViewHost final : public ViewHost {
public:
    // Shows a notice where the system has no notification service.
    using TrayNotice = std::function<void(const std::string& title, const std::string& text)>;

    // top is the window the view lives in; output receives its lines.
    StandardViewHost(wxTopLevelWindow& top, OutputTarget& output, const FrameParts& parts,
                     TrayNotice trayNotice = {});

    void AddOutputLine(const std::string& text, bool indent) override { output_.AddOutputLine(text, indent); }
    void SetMainTitle(const std::string& title) override;
    void CloseMainWindow() override;
    void ShowDosDevices(const DriveMap& map) override;
    void ShowEventLog() override;
    KillConfirmation& KillQuestions() override { return questions_; }
    void WriteEvent(const std::string& text) override;
    std::vector<DetailsTab> DetailsPages() override;
    void EditScanKillDataSet(ScanKillEngine& scan, ProcessEngine& processes) override;
    std::optional<ScanKillDataSet> PickStoredDataSet() override;
    ActiveDataSetLoad LoadActiveDataSet(ScanKillEngine& scan) override;
    SettingsStore* Settings() override { return &parts_.settings; }
    bool NotifyOnScanKill() override;
    void ShowKillNotice(const KillNotice& notice) override;

    // The browser engine of the details pages, loaded when one first shows a browser.
    WebEngine& Web() { return web_; }

private:
    wxTopLevelWindow& top_;
    OutputTarget& output_;
    FrameParts parts_;
    WxKillConfirmation questions_;
    WebEngine web_;
    TrayNotice trayNotice_;
};

}  // namespace qr
