#include "frame/standard_view_host.h"

#include <wx/toplevel.h>

#include "data/event_log_queue.h"
#include "data/show_event_log_dlg.h"
#include "details/details_tabs.h"
#include "details/dos_devices_dlg.h"
#include "ui/wx_text.h"

namespace qr {

StandardViewHost::StandardViewHost(wxTopLevelWindow& top, OutputTarget& output, const FrameParts& parts)
    : top_(top), output_(output), parts_(parts), questions_(parts.platform, parts.answerer, &top) {}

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

std::vector<DetailsTab> StandardViewHost::DetailsPages() { return DetailsTabs(parts_.platform, &output_); }

}  // namespace qr
