#include "details/site_pages.h"

#include <algorithm>
#include <functional>

namespace qr {
namespace {

constexpr std::string_view kUnknownAddressMarker = "<li>Check the spelling of the address you typed</li>";
constexpr std::string_view kHeadingEnd = "</h3><hr/>";
constexpr std::string_view kParagraphEnd = "</p>";

// The file-inspection site's sections, as the site writes them.
struct SiteSections {
    std::string_view heading1, text1, heading2, text2, heading3, text3;
};

// The first occurrence of marker at or after from. Site pages are dense with
// "<", which makes a search by first character slow over 64,000 bytes.
std::size_t FindFrom(std::string_view text, std::string_view marker, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const auto begin = text.begin() + static_cast<std::ptrdiff_t>(from);
    const auto at = std::search(begin, text.end(), std::boyer_moore_horspool_searcher(marker.begin(), marker.end()));
    if (at == text.end() && !marker.empty()) return std::string_view::npos;
    return static_cast<std::size_t>(at - text.begin());
}

// Forward searches over the page; the first miss fails the whole cut.
class SectionCutter {
public:
    explicit SectionCutter(std::string_view page) : page_(page) {}

    bool Find(std::string_view marker, std::size_t from, std::size_t& at) {
        if (!ok_) return false;
        at = FindFrom(page_, marker, from);
        ok_ = at != std::string_view::npos;
        return ok_;
    }
    // From start up to and including the marker found at end.
    std::string_view Through(std::size_t start, std::size_t end, std::string_view marker) const {
        return page_.substr(start, end + marker.size() - start);
    }
    std::string_view Between(std::size_t start, std::size_t end) const { return page_.substr(start, end - start); }
    bool ok() const { return ok_; }

private:
    std::string_view page_;
    bool ok_ = true;
};

std::optional<SiteSections> CutSections(std::string_view page) {
    SectionCutter cut(page);
    SiteSections s;
    std::size_t a = 0, b = 0, c = 0, r = 0, h = 0;
    if (cut.Find("<h3 class='description'", 0, a) && cut.Find(kHeadingEnd, a, b)) s.heading1 = cut.Through(a, b, kHeadingEnd);
    if (cut.Find("<p>", b, c) && cut.Find("<h3 class='recomm", c, r) && cut.Find("<h3", c, h)) {
        s.text1 = cut.Between(c, std::min(h, r));
    }
    const std::size_t e = std::min(h, r);
    std::size_t r2 = 0, b2 = 0, c2 = 0, p2 = 0;
    if (cut.Find("<h3 class='recomm", e, r2) && cut.Find(kHeadingEnd, r2, b2)) s.heading2 = cut.Through(r2, b2, kHeadingEnd);
    if (cut.Find("<p>", b2, c2) && cut.Find(kParagraphEnd, c2, p2)) s.text2 = cut.Through(c2, p2, kParagraphEnd);
    std::size_t d = 0, b3 = 0, t = 0, p3 = 0;
    if (cut.Find("<h3 class='details", p2, d) && cut.Find(kHeadingEnd, d, b3)) s.heading3 = cut.Through(d, b3, kHeadingEnd);
    if (cut.Find("<p class='tech-info'", b3, t) && cut.Find(kParagraphEnd, t, p3)) s.text3 = cut.Through(t, p3, kParagraphEnd);
    if (!cut.ok()) return std::nullopt;
    return s;
}

// One pass, so that a long section with many signs costs one copy.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

// The site writes UTF-8; the composed page declares ISO-8859-1.
std::string CleanedText(std::string_view text, bool isDescription) {
    std::string cleaned = ReplaceAll(text, "\xC2\xAE", "\xAE");
    if (isDescription) cleaned = ReplaceAll(cleaned, "It\xE2\x80\x99s", "It's");
    return cleaned;
}

std::string LogoLine(const WebSites& sites) {
    return "<img src ='http://" + sites.logoHost + "/templates/images/logo.gif'> \r\n";
}

std::string BannerLine(const WebSites& sites) {
    return "<strong>" + sites.libraryTitle + " <sup>beta</sup></strong> \r\n";
}

constexpr std::string_view kComposedHead =
    "<!doctype html><html><head> \r\n"
    "<meta http-equiv='Content-Type' content='text/html; charset=iso-8859-1' /> \r\n"
    "<title>Velmor</title> \r\n"
    "</head> \r\n"
    "<style type='text/css'> \r\n"
    "h1{color:#E00000;font-size:18px;display:block;margin:0px;padding:0px;} \r\n"
    "hr{margin:0px;padding:0px;border-width:0px;border-top:1px solid #CED5DF;height:1px;line-height:1px;"
    "display:block;font-size:1px;} \r\n"
    "h3.description{background-position:20px -78px;} \r\n"
    "h3.recommendation{background-position:20px -58px;} \r\n"
    "h3.details{background-position:20px -38px;} \r\n"
    "p.tech-info{padding-left:1px;} \r\n"
    "p.tech-info span{margin-bottom:5px;display:block;} \r\n"
    "p.tech-info b{height:1em;margin-left:0px;} \r\n"
    "> p.tech-info{padding-left:160px;} \r\n"
    "</style> \r\n";

std::string ComposePage(const SiteSections& s, const WebSites& sites) {
    std::string page(kComposedHead);
    page += LogoLine(sites);
    page += BannerLine(sites);
    page.append(s.heading1).append(CleanedText(s.text1, true)).append("\r\n");
    page.append(s.heading2).append(CleanedText(s.text2, false)).append("\r\n");
    page.append(s.heading3).append(CleanedText(s.text3, false)).append("\r\n");
    page += "<hr> \r\n";
    page += "<B>All Data from " + sites.fileInfoHost + " with the written permission of " + sites.ownerName + " (" +
            sites.ownerHomePage + ") </B> \r\n";
    page += "</body></html> \r\n";
    return page;
}

// A process name is anybody's text: shown as text, never read as markup.
std::string AsHtmlText(const std::string& text) {
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        default: html += c;
        }
    }
    return html;
}

// Lines 1 to 11 of the no-information and multiple-selection pages.
std::string PlainPageStart(const WebSites& sites) {
    std::string page =
        "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN' "
        "'http://www.w3.org/TR/html4/loose.dtd'> \r\n"
        "<html> \r\n"
        "<head> \r\n";
    page += "<title>" + sites.fileInfoName + "</title> \r\n";
    page +=
        "<meta http-equiv='content-type' content='text/html; charset=iso-8859-1' /> \r\n"
        "</head> \r\n"
        "<style type='text/css'> \r\n"
        "h1{color:#E00000;font-size:18px;display:block;margin:0px;padding:0px;} \r\n"
        "</style> \r\n"
        "<body> \r\n";
    page += LogoLine(sites);
    page += BannerLine(sites);
    return page;
}

}  // namespace

std::optional<std::string> ExtractSiteSections(std::string_view page, const WebSites& sites) {
    page = page.substr(0, std::min(page.size(), kPageBufferBytes));
    if (FindFrom(page, kUnknownAddressMarker, 0) != std::string_view::npos) return std::nullopt;
    const std::optional<SiteSections> sections = CutSections(page);
    if (!sections) return std::nullopt;
    return ComposePage(*sections, sites);
}

std::string NoInformationPage(const WebSites& sites, const std::string& processName) {
    const std::string name = AsHtmlText(processName);
    std::string page = PlainPageStart(sites);
    page += "<h3 class='description'>" + name + ". What is it?</h3><hr/> \r\n";
    page += "<BR>No Information available about Process File " + name + " <BR><BR>\r\n";
    page += "<HR> \r\n";
    page += "<B>Courtesy of " + sites.fileInfoHost + " </B><BR><BR> \r\n";
    page += "</body></html> \r\n";
    return page;
}

std::string MultipleSelectionPage(const WebSites& sites) {
    std::string page = PlainPageStart(sites);
    page += "<h1>Multiple Files Selection</h1><br /> \r\n";
    page += "No Data from " + sites.fileInfoHost + " on Multiple Files Selection \r\n";
    page += "<HR> \r\n";
    page += "</body></html> \r\n";
    return page;
}

}  // namespace qr
