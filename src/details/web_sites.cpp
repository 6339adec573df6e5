#include "details/web_sites.h"

#include "settings/settings_store.h"

namespace qr {
namespace {

void ReadInto(const SettingsStore& settings, const char* name, std::string& value) {
    std::string stored;
    if (settings.ReadString(name, stored) && !stored.empty()) value = stored;
}

}  // namespace

WebSites DefaultWebSites() {
    return {
        .fileInfoHost = "www.file-inspection.example",
        .processLibraryHost = "www.process-library.example",
        .searchHost = "www.google.com",
        .fileInfoName = "File Inspection",
        .libraryTitle = "File Inspection Library",
        .logoHost = "static.file-inspection.example",
        .ownerName = "File Inspection Services",
        .ownerHomePage = "www.file-inspection-services.example",
    };
}

WebSites ReadWebSites(const SettingsStore& settings) {
    WebSites sites = DefaultWebSites();
    ReadInto(settings, kFileInfoHostSetting, sites.fileInfoHost);
    ReadInto(settings, kProcessLibraryHostSetting, sites.processLibraryHost);
    ReadInto(settings, kSearchHostSetting, sites.searchHost);
    ReadInto(settings, kFileInfoNameSetting, sites.fileInfoName);
    ReadInto(settings, kFileInfoTitleSetting, sites.libraryTitle);
    ReadInto(settings, kFileInfoLogoHostSetting, sites.logoHost);
    ReadInto(settings, kFileInfoOwnerSetting, sites.ownerName);
    ReadInto(settings, kFileInfoOwnerHomeSetting, sites.ownerHomePage);
    return sites;
}

}  // namespace qr
