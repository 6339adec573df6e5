#include "details/show_process_data_dlg.h"

#include "details/process_data_content.h"

namespace qr {

CShowProcessDataDlg::CShowProcessDataDlg(wxWindow* parent, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output) {}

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
    // The time zone and the current instant are taken once per update.
    ShowContent(ProcessDataContent(*entry, TimeZone::Local(), CurrentFileTime()));
}

}  // namespace qr
