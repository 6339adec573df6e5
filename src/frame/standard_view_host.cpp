#include "frame/standard_view_host.h"

#include <wx/toplevel.h>

#include "data/event_log_queue.h"
#include "data/show_event_log_dlg.h"
#include "details/details_tabs.h"
#include "details/dos_devices_dlg.h"
#include "app/app_state.h"
#include "engine/notify_on_scan_kill.h"
#include "platform/desktop_notifier.h"
#include "data/user_prompts.h"
#include "ui/dialog_answerer.h"
#include "scankill/database_editor_store.h"
#include "scankill/load_sk_dlg.h"
#include "scankill/setup_scan_kill_dlg.h"
#include "scankill/stored_data_set_catalog.h"
#include "ui/wx_text.h"

namespace qr {

StandardViewHost::StandardViewHost(wxTopLevelWindow& top, OutputTarget& output, const FrameParts& parts,
                                   TrayNotice trayNotice)
    : top_(top),
      output_(output),
      parts_(parts),
      questions_(parts.platform.facts, parts.answerer, &top),
      web_(parts.platform.desktop),
      trayNotice_(std::move(trayNotice)) {}

bool StandardViewHost::NotifyOnScanKill() { return ReadNotifyOnScanKill(parts_.settings); }

void StandardViewHost::ShowKillNotice(const KillNotice& notice) {
    if (parts_.notifier != nullptr) {
        parts_.notifier->Notify(kKillNoticeApplication, notice.name, KillNoticeSummary(notice), KillNoticeBody(notice));
    } else if (trayNotice_) {
        trayNotice_(KillNoticeSummary(notice), KillNoticeBody(notice));
    }
}

void StandardViewHost::SetMainTitle(const std::string& title) { top_.SetTitle(ToWx(title)); }

void StandardViewHost::CloseMainWindow() { top_.Close(); }

void StandardViewHost::ShowDosDevices(const DriveMap& map) {
    CShowDOSDevicesDlg dialog(&top_, map);
    dialog.ShowModal();
}

void StandardViewHost::ShowEventLog() {
    ShowEventLogDialog(&top_, {parts_.database, parts_.eventLog, output_, parts_.prompts});
}

void StandardViewHost::WriteEvent(const std::string& text) { parts_.eventLog.Post(text); }

std::vector<DetailsTab> StandardViewHost::DetailsPages() {
    return DetailsTabs({parts_.platform.details, parts_.platform.facts, parts_.platform.desktop, parts_.settings, parts_.http,
                        &output_, &parts_.prompts, &web_, parts_.fileFacts});
}

namespace {

// The loader over catalog, answered as every dialog of the program is.
std::optional<ScanKillDataSet> PickWithLoader(wxWindow& parent, DataSetCatalog& catalog, DialogAnswerer& answerer) {
    CLoadSKDlg dialog(&parent, catalog);
    if (answerer.Answer(dialog) != wxID_OK) return std::nullopt;
    return dialog.PickedDataSet();
}

}  // namespace

void StandardViewHost::EditScanKillDataSet(ScanKillEngine& scan, ProcessEngine& processes) {
    DatabaseEditorStore store(parts_.database, parts_.eventLog, output_);
    StoredDataSetCatalog catalog(parts_.database, parts_.eventLog, output_);
    auto report = [this](const ScanReport& line) {
        output_.AddOutputLine(line.text, false);
        if (line.logged) parts_.eventLog.Post(line.text);
    };
    DialogAnswerer& answerer = parts_.answerer;
    auto pick = [&catalog, &answerer](wxWindow& parent) { return PickWithLoader(parent, catalog, answerer); };
    CSetupScanKillDlg dialog(&top_, {scan, processes, parts_.platform.desktop, parts_.settings, store, report, pick, {}, parts_.state.osIs64Bit});
    answerer.Answer(dialog);
}

std::optional<ScanKillDataSet> StandardViewHost::PickStoredDataSet() {
    StoredDataSetCatalog catalog(parts_.database, parts_.eventLog, output_);
    return PickWithLoader(top_, catalog, parts_.answerer);
}

ActiveDataSetLoad StandardViewHost::LoadActiveDataSet(ScanKillEngine& scan) {
    ActiveDataSetLoad load = qr::LoadActiveDataSet(scan, parts_.database);
    load.notices.Deliver(output_, parts_.prompts);
    return load;
}

}  // namespace qr
