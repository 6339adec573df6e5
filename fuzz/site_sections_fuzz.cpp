// The file-inspection site's page, downloaded: its sections are cut out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "details/site_pages.h"
#include "details/web_sites.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const qr::WebSites sites = qr::DefaultWebSites();
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    (void)qr::ExtractSiteSections(page, sites);
    return 0;
}
