#include "details/show_version_data_dlg.h"

#include "details/file_version_info.h"
#include "details/version_data_content.h"

namespace qr {

CShowVersionDataDlg::CShowVersionDataDlg(wxWindow* parent, platform::DetailsReaders& readers,
                                 platform::SystemFacts& facts, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), readers_(readers), facts_(facts) {}

void CShowVersionDataDlg::DisplayProcess(const DetailsSelection& selection) {
    if (selection.IsMultiple()) {
        ShowContent(MultipleVersionDataContent());
        return;
    }
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) {  // the process is gone
        ClearContent();
        return;
    }
    CFileVersionInfo info(readers_);
    if (!info.Open(entry->path)) {
        ReportFailure(VersionFailureLine(entry->path, facts_.errorText(info.LastError())));
        ClearContent();
        return;
    }
    ShowContent(VersionDataContent(info));
}

}  // namespace qr
