#pragma once
// The addresses of a process file's pages on the consulted sites. Names are
// percent-escaped byte by byte, so a name with a blank, "#", "?", "%", "/"
// or bytes beyond ASCII still names one path or one query value.

#include <string>
#include <string_view>

#include "details/web_sites.h"

namespace qr {

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
// as "%XX".
std::string EscapeUrlPart(std::string_view text);

// The page the file data page fetches: "/fileinfo/<base>-<extension>/".
std::string FileInfoPageUrl(const WebSites& sites, const std::string& baseName, const std::string& extension);

// The web links page's three links for one executable name ...
std::string FileInfoLinkUrl(const WebSites& sites, const std::string& name);
std::string ProcessLibraryUrl(const WebSites& sites, const std::string& name);
std::string SearchUrl(const WebSites& sites, const std::string& name);

// ... and the roots of the three sites for several processes.
std::string SiteRootUrl(const std::string& host);

}  // namespace qr
