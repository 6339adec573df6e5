#include "details/details_tabs.h"

#include "details/empty_details_page.h"
#include "details/show_mod_data_dlg.h"
#include "details/show_process_data_dlg.h"
#include "details/show_svc_data_dlg.h"
#include "details/show_version_data_dlg.h"

namespace qr {
namespace {

template <typename Page>
std::function<wxWindow*(wxWindow*)> Make(platform::Platform& platform, OutputTarget* output) {
    return [&platform, output](wxWindow* parent) -> wxWindow* { return new Page(parent, platform, output); };
}

}  // namespace

std::vector<DetailsTab> DetailsTabs(platform::Platform& platform, OutputTarget* output) {
    auto empty = [](wxWindow* parent) -> wxWindow* { return new CEmptyDetailsPage(parent); };
    return {
        {"Process Data", Make<CShowProcessDataDlg>(platform, output)},
        {"Version Data", Make<CShowVersionDataDlg>(platform, output)},
        {"Modules Data", Make<CShowModDataDlg>(platform, output)},
        {"Services Data", Make<CShowSvcDataDlg>(platform, output)},
        {"File Data", empty},
        {"Web Data", empty},
    };
}

}  // namespace qr
