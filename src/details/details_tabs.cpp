#include "details/details_tabs.h"

#include "details/show_file_data_dlg.h"
#include "details/show_mod_data_dlg.h"
#include "details/show_proc_web_data_dlg.h"
#include "details/show_process_data_dlg.h"
#include "details/show_svc_data_dlg.h"
#include "details/show_version_data_dlg.h"

namespace qr {
namespace {

// A page made from the details readers and the output pane.
template <typename Page>
std::function<wxWindow*(wxWindow*)> Make(const DetailsParts& parts) {
    return [parts](wxWindow* parent) -> wxWindow* { return new Page(parent, parts.readers, parts.output); };
}

// The same for a page that words the system's errors.
template <typename Page>
std::function<wxWindow*(wxWindow*)> MakeWithFacts(const DetailsParts& parts) {
    return [parts](wxWindow* parent) -> wxWindow* { return new Page(parent, parts.readers, parts.facts, parts.output); };
}

// A page made from all the parts.
template <typename Page>
std::function<wxWindow*(wxWindow*)> MakeWithParts(const DetailsParts& parts) {
    return [parts](wxWindow* parent) -> wxWindow* { return new Page(parent, parts); };
}

}  // namespace

std::vector<DetailsTab> DetailsTabs(const DetailsParts& parts) {
    return {
        {"Process Data", Make<CShowProcessDataDlg>(parts)},
        {"Version Data", MakeWithFacts<CShowVersionDataDlg>(parts)},
        {"Modules Data", MakeWithFacts<CShowModDataDlg>(parts)},
        {"Services Data", Make<CShowSvcDataDlg>(parts)},
        {"File Data", MakeWithParts<CShowFileDataDlg>(parts)},
        {"Web Data", MakeWithParts<CShowProcWebDataDlg>(parts)},
    };
}

}  // namespace qr
