#include "view/view_dialogs.h"

#include "data/event_log.h"
#include "data/show_event_log_dlg.h"
#include "details/dos_devices_dlg.h"
#include "engine/process_engine.h"
#include "engine/wx_kill_confirmation.h"

namespace qr {

void InstallKillConfirmation(ProcessEngine& engine) {
    if (engine.confirmation != nullptr) return;
    static WxKillConfirmation confirmation(engine.platform());
    engine.confirmation = &confirmation;
}

void ShowDosDevicesDialog(wxWindow* parent, const DriveMap& map) {
    CShowDOSDevicesDlg dialog(parent, map);
    dialog.ShowModal();
}

void ShowEventLogDialogFor(wxWindow* parent) { ShowEventLogDialog(parent); }

void WriteViewEvent(const std::string& text) { EventLogWriter(text); }

}  // namespace qr
