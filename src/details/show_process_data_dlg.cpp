#include "details/show_process_data_dlg.h"

#include "details/process_data_content.h"
#include "engine/process_engine.h"

namespace qr {

CShowProcessDataDlg::CShowProcessDataDlg(wxWindow* parent, ProcessEngine& engine, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), engine_(engine) {}

void CShowProcessDataDlg::DisplayProcess(int index) {
    if (index == MULTIPLE_SELECTION) {
        ShowContent(MultipleProcessDataContent());
        return;
    }
    const ProcessTable& table = engine_.table();
    if (index < 0 || index >= table.count) {  // the process is gone
        ClearContent();
        return;
    }
    // The time zone and the current instant are taken once per update.
    ShowContent(ProcessDataContent(table[index], TimeZone::Local(), CurrentFileTime()));
}

}  // namespace qr
