#pragma once
// The HTML pages the file data page shows: the file-inspection site's page
// reduced to its three sections and restyled, the page for a file the site
// has nothing about, and the page for several selected processes. All are
// plain 8-bit texts ending each line with CR LF.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "details/web_sites.h"

namespace qr {

// The most of a fetched page that is looked at; the rest is cut off.
inline constexpr std::size_t kPageBufferBytes = 64000;

// The composed page with the description, the recommendation and the
// technical details cut out of page (its first kPageBufferBytes bytes);
// nothing when the page is the site's unknown-address page or a section
// marker is missing.
std::optional<std::string> ExtractSiteSections(std::string_view page, const WebSites& sites);

// The page for an executable the site tells nothing about.
std::string NoInformationPage(const WebSites& sites, const std::string& name);

// The page for two or more selected processes (nothing is fetched then).
std::string MultipleSelectionPage(const WebSites& sites);

}  // namespace qr
