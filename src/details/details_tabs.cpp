#include "details/details_tabs.h"

#include "details/empty_details_page.h"
#include "details/show_process_data_dlg.h"

namespace qr {

std::vector<DetailsTab> DetailsTabs(platform::Platform& /*platform*/, OutputTarget* output) {
    auto empty = [](wxWindow* parent) -> wxWindow* { return new CEmptyDetailsPage(parent); };
    return {
        {"Process Data", [output](wxWindow* parent) -> wxWindow* { return new CShowProcessDataDlg(parent, output); }},
        {"Version Data", empty},
        {"Modules Data", empty},
        {"Services Data", empty},
        {"File Data", empty},
        {"Web Data", empty},
    };
}

}  // namespace qr
