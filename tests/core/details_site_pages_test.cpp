// The file-inspection site's page reduced to the composed page, the pages
// shown when the site has nothing, and the addresses of a file's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details/site_pages.h"
#include "details/web_urls.h"

namespace qr {
namespace {

WebSites TestSites() {
    WebSites sites = DefaultWebSites();
    sites.fileInfoHost = "files.test.example";
    sites.fileInfoName = "Files Test";
    sites.libraryTitle = "Files Test Library";
    sites.logoHost = "logo.test.example";
    sites.ownerName = "Test Owner";
    sites.ownerHomePage = "www.owner.example";
    return sites;
}

std::vector<std::string> Lines(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = page.find("\r\n"); end != std::string::npos; end = page.find("\r\n", start)) {
        lines.push_back(page.substr(start, end - start + 2));
        start = end + 2;
    }
    EXPECT_EQ(start, page.size()) << "the page ends with CR LF";
    return lines;
}

// A site page with everything around the sections that the cut must skip:
// a second "<h3" inside the description, UTF-8 signs to clean up, and the
// same markers again after the sections.
const std::string kHeading1 = "<h3 class='description'>svchost.exe\xC2\xAE What is it?</h3><hr/>";
const std::string kHeading2 = "<h3 class='recommendation'>Recommendation</h3><hr/>";
const std::string kHeading3 = "<h3 class='details'>Details</h3><hr/>";
const std::string kSitePage =
    "<html><head><title>svchost</title></head><body><p>menu</p>\n" + kHeading1 +
    "\n<p>It\xE2\x80\x99s the Host\xC2\xAE process.</p> <h3 class='side'>aside</h3><p>side</p>\n" + kHeading2 +
    " <p>Keep it\xC2\xAE. It\xE2\x80\x99s fine.</p><p>more</p>\n" + kHeading3 +
    "<p class='tech-info'><span><b>Size:</b> 20\xC2\xAE</span></p>\n<h3 class='description'>x</h3><hr/></body>";

TEST(ExtractSiteSections, ComposesTheTwentyThreeLinesFromTheThreeSections) {
    const auto page = ExtractSiteSections(kSitePage, TestSites());
    ASSERT_TRUE(page.has_value());
    const std::vector<std::string> expected = {
        "<!doctype html><html><head> \r\n",
        "<meta http-equiv='Content-Type' content='text/html; charset=iso-8859-1' /> \r\n",
        "<title>Velmor</title> \r\n",
        "</head> \r\n",
        "<style type='text/css'> \r\n",
        "h1{color:#E00000;font-size:18px;display:block;margin:0px;padding:0px;} \r\n",
        "hr{margin:0px;padding:0px;border-width:0px;border-top:1px solid #CED5DF;height:1px;line-height:1px;"
        "display:block;font-size:1px;} \r\n",
        "h3.description{background-position:20px -78px;} \r\n",
        "h3.recommendation{background-position:20px -58px;} \r\n",
        "h3.details{background-position:20px -38px;} \r\n",
        "p.tech-info{padding-left:1px;} \r\n",
        "p.tech-info span{margin-bottom:5px;display:block;} \r\n",
        "p.tech-info b{height:1em;margin-left:0px;} \r\n",
        "> p.tech-info{padding-left:160px;} \r\n",
        "</style> \r\n",
        "<img src ='http://logo.test.example/templates/images/logo.gif'> \r\n",
        "<strong>Files Test Library <sup>beta</sup></strong> \r\n",
        // The heading keeps its UTF-8 sign; the description text ends at the
        // first "<h3" after it and has both signs cleaned up.
        kHeading1 + "<p>It's the Host\xAE process.</p> \r\n",
        // "It\xE2\x80\x99s" is cleaned up in the description only.
        kHeading2 + "<p>Keep it\xAE. It\xE2\x80\x99s fine.</p>\r\n",
        kHeading3 + "<p class='tech-info'><span><b>Size:</b> 20\xAE</span></p>\r\n",
        "<hr> \r\n",
        "<B>All Data from files.test.example with the written permission of Test Owner (www.owner.example) </B> \r\n",
        "</body></html> \r\n",
    };
    const std::vector<std::string> lines = Lines(*page);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST(ExtractSiteSections, DescriptionFollowedDirectlyByTheRecommendation) {
    const std::string site = kHeading1 + "<p>Short.</p>" + kHeading2 + "<p>Ok</p>" + kHeading3 +
                             "<p class='tech-info'>t</p>";
    const auto page = ExtractSiteSections(site, TestSites());
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("\r\n" + kHeading1 + "<p>Short.</p>\r\n" + kHeading2 + "<p>Ok</p>\r\n"), std::string::npos);
}

TEST(ExtractSiteSections, PagesWithoutUsableSectionsGiveNothing) {
    auto without = [](const std::string& marker) {
        std::string page = kSitePage;
        page.erase(page.find(marker), marker.size());
        return page;
    };
    const std::string padding(kPageBufferBytes, ' ');
    const struct {
        const char* what;
        std::string page;
    } cases[] = {
        {"empty page", ""},
        {"unknown address page",
         kSitePage + "<ul><li>Check the spelling of the address you typed</li></ul>"},
        {"no description heading", without("<h3 class='description'")},
        {"no recommendation heading", without("<h3 class='recommendation'")},
        {"no details heading", without("<h3 class='details'")},
        {"no technical information", without("<p class='tech-info'")},
        {"technical paragraph never closed", kSitePage.substr(0, kSitePage.rfind("</p>"))},
        // 70,000 bytes: the technical information starts beyond the cut.
        {"marker past the cut",
         kSitePage.substr(0, kSitePage.find("<p class='tech-info'")) + padding +
             kSitePage.substr(kSitePage.find("<p class='tech-info'"))},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ExtractSiteSections(c.page, TestSites()).has_value()) << c.what;
    }
    // The same 70,000 bytes with the padding after the sections are fine.
    EXPECT_TRUE(ExtractSiteSections(kSitePage + std::string(70000 - kSitePage.size(), ' '), TestSites()));
}

TEST(SitePages, NoInformationAndMultipleSelectionPages) {
    const std::string start =
        "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN' 'http://www.w3.org/TR/html4/loose.dtd'> \r\n"
        "<html> \r\n<head> \r\n<title>Files Test</title> \r\n"
        "<meta http-equiv='content-type' content='text/html; charset=iso-8859-1' /> \r\n"
        "</head> \r\n<style type='text/css'> \r\n"
        "h1{color:#E00000;font-size:18px;display:block;margin:0px;padding:0px;} \r\n"
        "</style> \r\n<body> \r\n"
        "<img src ='http://logo.test.example/templates/images/logo.gif'> \r\n"
        "<strong>Files Test Library <sup>beta</sup></strong> \r\n";
    EXPECT_EQ(NoInformationPage(TestSites(), "svchost.exe"),
              start +
                  "<h3 class='description'>svchost.exe. What is it?</h3><hr/> \r\n"
                  "<BR>No Information available about Process File svchost.exe <BR><BR>\r\n"
                  "<HR> \r\n<B>Courtesy of files.test.example </B><BR><BR> \r\n</body></html> \r\n");
    EXPECT_EQ(MultipleSelectionPage(TestSites()),
              start +
                  "<h1>Multiple Files Selection</h1><br /> \r\n"
                  "No Data from files.test.example on Multiple Files Selection \r\n"
                  "<HR> \r\n</body></html> \r\n");
    // A process name is shown as text, not taken as markup.
    const std::string odd = NoInformationPage(TestSites(), "<img src=x>&.exe");
    EXPECT_EQ(odd.find("<img src=x>"), std::string::npos);
    EXPECT_NE(odd.find("&lt;img src=x&gt;&amp;.exe. What is it?"), std::string::npos);
}

TEST(WebUrls, NamesAreEscapedIntoOnePathOrQueryValue) {
    WebSites sites = TestSites();
    sites.processLibraryHost = "lib.test.example";
    sites.searchHost = "search.test.example";
    const struct {
        std::string name, base, extension;
        std::string page, link, library, search;
    } cases[] = {
        {"svchost.exe", "svchost", "exe", "http://files.test.example/fileinfo/svchost-exe/",
         "http://files.test.example/fileinfo/svchost.exe", "http://lib.test.example/process/svchost.exe.html",
         "http://search.test.example/search?as_q=svchost.exe"},
        {"my tool#1?.a%b", "my tool#1?", "a%b", "http://files.test.example/fileinfo/my%20tool%231%3F-a%25b/",
         "http://files.test.example/fileinfo/my%20tool%231%3F.a%25b",
         "http://lib.test.example/process/my%20tool%231%3F.a%25b.html",
         "http://search.test.example/search?as_q=my%20tool%231%3F.a%25b"},
        {"caf\xC3\xA9/x&y=z", "caf\xC3\xA9/x&y=z", "", "http://files.test.example/fileinfo/caf%C3%A9%2Fx%26y%3Dz-/",
         "http://files.test.example/fileinfo/caf%C3%A9%2Fx%26y%3Dz",
         "http://lib.test.example/process/caf%C3%A9%2Fx%26y%3Dz.html",
         "http://search.test.example/search?as_q=caf%C3%A9%2Fx%26y%3Dz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileInfoPageUrl(sites, c.base, c.extension), c.page) << c.name;
        EXPECT_EQ(FileInfoLinkUrl(sites, c.name), c.link) << c.name;
        EXPECT_EQ(ProcessLibraryUrl(sites, c.name), c.library) << c.name;
        EXPECT_EQ(SearchUrl(sites, c.name), c.search) << c.name;
    }
    EXPECT_EQ(SiteRootUrl("lib.test.example"), "http://lib.test.example/");
    EXPECT_EQ(DefaultWebSites().searchHost, "www.google.com");
}

}  // namespace
}  // namespace qr
