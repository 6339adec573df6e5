#include "details/show_mod_data_dlg.h"

#include <wx/utils.h>

#include "details/modules_content.h"
#include "platform/platform.h"

namespace qr {

CShowModDataDlg::CShowModDataDlg(wxWindow* parent, platform::Platform& platform, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), platform_(platform) {}

void CShowModDataDlg::DisplayProcess(const DetailsSelection& selection) {
    wxBusyCursor busy;
    if (selection.IsMultiple()) {
        ShowContent(MultipleModulesContent());
        return;
    }
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) {  // the process is gone
        ClearContent();
        return;
    }
    platform::Result<std::vector<platform::ModuleEntry>> modules = platform_.readModules(entry->processId);
    if (!modules) {
        const std::string reason = platform_.errorText(modules.error());
        ReportFailure(ModulesFailureLine(entry->path, reason));
        ShowContent(ModulesFailureContent(reason));
        return;
    }
    ShowContent(ModulesContent(*modules));
}

}  // namespace qr
