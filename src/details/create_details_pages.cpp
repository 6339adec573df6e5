#include "details/create_details_pages.h"

#include "details/empty_details_page.h"
#include "details/show_process_data_dlg.h"
#include "view/ext_tab_ctrl.h"

namespace qr {

std::array<DetailsPage*, 6> CreateDetailsPages(CExtTabCtrl& tabs, ProcessEngine& engine, OutputTarget* output) {
    auto* processData = new CShowProcessDataDlg(&tabs, engine, output);
    auto* versionData = new CEmptyDetailsPage(&tabs);
    auto* modulesData = new CEmptyDetailsPage(&tabs);
    auto* servicesData = new CEmptyDetailsPage(&tabs);
    auto* fileData = new CEmptyDetailsPage(&tabs);
    auto* webData = new CEmptyDetailsPage(&tabs);

    tabs.AddPage(processData, "Process Data");
    tabs.AddPage(versionData, "Version Data");
    tabs.AddPage(modulesData, "Modules Data");
    tabs.AddPage(servicesData, "Services Data");
    tabs.AddPage(fileData, "File Data");
    tabs.AddPage(webData, "Web Data");

    for (int i = 0; i < tabs.GetTabCount(); ++i) tabs.EnableTab(i, true);
    tabs.SetActiveTab(kProcessDataTab);
    return {processData, versionData, modulesData, servicesData, fileData, webData};
}

}  // namespace qr
