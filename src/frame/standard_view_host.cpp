#include "frame/standard_view_host.h"

#include <wx/toplevel.h>

#include "data/event_log.h"
#include "data/show_event_log_dlg.h"
#include "details/details_tabs.h"
#include "details/dos_devices_dlg.h"
#include "ui/wx_text.h"

namespace qr {

StandardViewHost::StandardViewHost(wxTopLevelWindow& top, OutputTarget& output, platform::Platform& platform,
                                   DialogAnswerer& answerer)
    : top_(top), output_(output), platform_(platform), questions_(platform, answerer, &top) {}

void StandardViewHost::SetMainTitle(const std::string& title) { top_.SetTitle(ToWx(title)); }

void StandardViewHost::CloseMainWindow() { top_.Close(); }

void StandardViewHost::ShowDosDevices(const DriveMap& map) {
    CShowDOSDevicesDlg dialog(&top_, map);
    dialog.ShowModal();
}

void StandardViewHost::ShowEventLog() { ShowEventLogDialog(&top_); }

void StandardViewHost::WriteEvent(const std::string& text) { EventLogWriter(text); }

std::vector<DetailsTab> StandardViewHost::DetailsPages() { return DetailsTabs(platform_, &output_); }

}  // namespace qr
