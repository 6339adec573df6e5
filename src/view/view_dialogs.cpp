#include "view/view_dialogs.h"

#include "data/event_log.h"
#include "data/show_event_log_dlg.h"
#include "details/dos_devices_dlg.h"
#include "engine/process_engine.h"
#include "engine/wx_kill_confirmation.h"

namespace qr {

std::unique_ptr<KillConfirmation> MakeKillConfirmation(ProcessEngine& engine) {
    return std::make_unique<WxKillConfirmation>(engine.platform());
}

void ShowDosDevicesDialog(wxWindow* parent, const DriveMap& map) {
    CShowDOSDevicesDlg dialog(parent, map);
    dialog.ShowModal();
}

void ShowEventLogDialogFor(wxWindow* parent) { ShowEventLogDialog(parent); }

void WriteViewEvent(const std::string& text) { EventLogWriter(text); }

}  // namespace qr
