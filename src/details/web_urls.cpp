#include "details/web_urls.h"

namespace qr {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string HttpUrl(const std::string& host, const std::string& path) { return "http://" + host + path; }

}  // namespace

std::string EscapeUrlPart(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::string FileInfoPageUrl(const WebSites& sites, const std::string& baseName, const std::string& extension) {
    return HttpUrl(sites.fileInfoHost, "/fileinfo/" + EscapeUrlPart(baseName) + "-" + EscapeUrlPart(extension) + "/");
}

std::string FileInfoLinkUrl(const WebSites& sites, const std::string& name) {
    return HttpUrl(sites.fileInfoHost, "/fileinfo/" + EscapeUrlPart(name));
}

std::string ProcessLibraryUrl(const WebSites& sites, const std::string& name) {
    return HttpUrl(sites.processLibraryHost, "/process/" + EscapeUrlPart(name) + ".html");
}

std::string SearchUrl(const WebSites& sites, const std::string& name) {
    return HttpUrl(sites.searchHost, "/search?as_q=" + EscapeUrlPart(name));
}

std::string SiteRootUrl(const std::string& host) { return HttpUrl(host, "/"); }

}  // namespace qr
