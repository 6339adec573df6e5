#include "details/show_process_data_dlg.h"

#include "details/process_data_content.h"
#include "platform/details_readers.h"

namespace qr {

CShowProcessDataDlg::CShowProcessDataDlg(wxWindow* parent, platform::DetailsReaders& readers, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), readers_(readers) {}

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
    platform::Result<std::string> commandLine = readers_.readCommandLine(entry->processId);
    if (commandLine) shown.commandLine = std::move(*commandLine);
    // The time zone and the current instant are taken once per update.
    ShowContent(ProcessDataContent(shown, TimeZone::Local(), CurrentInstant()));
}

}  // namespace qr
