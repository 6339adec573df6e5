#include "details/show_mod_data_dlg.h"

#include <wx/utils.h>

#include "details/modules_content.h"
#include "platform/details_readers.h"
#include "platform/system_facts.h"

namespace qr {

CShowModDataDlg::CShowModDataDlg(wxWindow* parent, platform::DetailsReaders& readers,
                                 platform::SystemFacts& facts, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), readers_(readers), facts_(facts) {}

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
    platform::Result<std::vector<platform::ModuleEntry>> modules = readers_.readModules(entry->processId);
    if (!modules) {
        const std::string reason = facts_.errorText(modules.error());
        ReportFailure(ModulesFailureLine(entry->path, reason));
        ShowContent(ModulesFailureContent(reason));
        return;
    }
    ShowContent(ModulesContent(*modules));
}

}  // namespace qr
