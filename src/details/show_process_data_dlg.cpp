#include "details/show_process_data_dlg.h"

#include "details/process_data_content.h"
#include "platform/platform.h"

namespace qr {

CShowProcessDataDlg::CShowProcessDataDlg(wxWindow* parent, platform::Platform& platform, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), platform_(platform) {}

void CShowProcessDataDlg::DisplayProcess(const DetailsSelection& selection) {
    if (selection.IsMultiple()) {
        ShowContent(MultipleProcessDataContent());
        return;
    }
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) {  // the process is gone
        ClearContent();
        return;
    }
    // The snapshot leaves the command line empty; one that cannot be read
    // stays empty.
    ProcessEntry shown = *entry;
    platform::Result<std::string> commandLine = platform_.readCommandLine(entry->processId);
    if (commandLine) shown.commandLine = std::move(*commandLine);
    // The time zone and the current instant are taken once per update.
    ShowContent(ProcessDataContent(shown, TimeZone::Local(), CurrentFileTime()));
}

}  // namespace qr
