#include "details/show_version_data_dlg.h"

#include "details/file_version_info.h"
#include "details/version_data_content.h"

namespace qr {

CShowVersionDataDlg::CShowVersionDataDlg(wxWindow* parent, platform::Platform& platform, OutputTarget* output)
    : CGridDetailsPage(parent, kGridId, output), platform_(platform) {}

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
    CFileVersionInfo info(platform_);
    if (!info.Open(entry->path)) {
        ReportFailure(VersionFailureLine(entry->path, platform_.errorText(info.LastError())));
        ClearContent();
        return;
    }
    ShowContent(VersionDataContent(info));
}

}  // namespace qr
