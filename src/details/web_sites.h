#pragma once
// The web sites the file data and web links pages consult, as the settings
// name them: the file-inspection site (its pages are fetched and reduced),
// the process-library site and the search engine (only linked).

#include <string>

namespace qr {

class SettingsStore;

struct WebSites {
    std::string fileInfoHost;        // "www.file-inspection.example"
    std::string processLibraryHost;  // "www.process-library.example"
    std::string searchHost;          // the search engine's own host
    std::string fileInfoName;        // the site's name, in page titles
    std::string libraryTitle;        // the banner under the logo
    std::string logoHost;            // where the site's logo is served from
    std::string ownerName;           // the site's owner, in the credit line
    std::string ownerHomePage;       // the owner's home page, in the credit line
};

// Setting names; a setting that is absent or empty keeps its default.
inline constexpr const char* kFileInfoHostSetting = "FileInfoHost";
inline constexpr const char* kProcessLibraryHostSetting = "ProcessLibraryHost";
inline constexpr const char* kSearchHostSetting = "SearchHost";
inline constexpr const char* kFileInfoNameSetting = "FileInfoName";
inline constexpr const char* kFileInfoTitleSetting = "FileInfoTitle";
inline constexpr const char* kFileInfoLogoHostSetting = "FileInfoLogoHost";
inline constexpr const char* kFileInfoOwnerSetting = "FileInfoOwner";
inline constexpr const char* kFileInfoOwnerHomeSetting = "FileInfoOwnerHome";

// The sites when no setting names others.
WebSites DefaultWebSites();

// The sites from the settings, each value that is missing taken from the
// defaults.
WebSites ReadWebSites(const SettingsStore& settings);

}  // namespace qr
