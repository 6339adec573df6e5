#include "about/credits_content.h"
#include "version.h"

namespace qr {

namespace {

constexpr std::uint32_t kTitleColour = 0x00A05000;  // deep blue
constexpr std::uint32_t kTextColour = 0x00202020;
constexpr std::uint32_t kLinkColour = 0x00CC6600;
constexpr const char* kFace = "Segoe UI";
constexpr const char* kHistoryFace = "Courier New";

CreditSpec Title(const std::string& text) { return {1, 18, text, kTitleColour, kFace}; }
CreditSpec Line(const std::string& text) { return {1, 12, text, kTextColour, kFace}; }
CreditSpec Link(const std::string& address) { return {2, 12, address, kLinkColour, kFace}; }
CreditSpec Gap(std::int32_t size = 16) { return {0, size, "", 0, kFace}; }
CreditSpec History(const std::string& text) { return {1, 16, text, kTextColour, kHistoryFace}; }

}  // namespace

std::vector<CreditSpec> QuietreaperCredits() {
    return {
        Title(QR_PRODUCT_TITLE),
        Line("Explore and kill processes, scan and kill by lists"),
        Link("http://www.velmor-software.example"),
        Gap(),
        Title("Process Information"),
        Line("Thanks to the file-inspection site for its process information"),
        Link("http://www.file-inspection.example"),
        Gap(),
        Title("Technical Credits"),
        Line("wxWidgets, the cross-platform window toolkit"),
        Link("https://www.wxwidgets.org"),
        Line("SQLite, the database engine"),
        Link("https://www.sqlite.org"),
        Line("libcurl, the transfer library"),
        Link("https://curl.se"),
        Line("GCC, CMake, Ninja and GoogleTest"),
        Link("https://gcc.gnu.org"),
        Gap(),
        Title("Graphical Credits"),
        Line("Background picture and icons drawn for Quietreaper"),
        Link("http://www.velmor-software.example/art/"),
        Gap(),
        Title("Thanks"),
        Line("To everyone who tested Quietreaper and sent comments"),
        Gap(),
        Title("Feedback"),
        Line("Tell us what you think of Quietreaper"),
        Link("http://www.velmor-software.example/applications/quietreaper/quietreaper_feedback.php"),
        Gap(),
        Title("Release History"),
        History("1.0  2009-03-02  First release"),
        History("2.0  2011-06-20  Scan and kill"),
        History("3.0  2014-10-07  Details pages"),
        History("4.0  2019-05-14  Ribbon and tray"),
        History("4.3  2026-12-24  Update check"),
        Gap(),
        Gap(),
        Gap(),
    };
}

AboutIdentity MakeAboutIdentity(const platform::HostIdentity& identity) {
    AboutIdentity about;
    about.loginName = identity.loginName.empty() ? "Unknown" : identity.loginName;
    about.computerName = identity.hostName.empty() ? "Unknown" : identity.hostName;
    about.address = identity.hostName.empty() ? "" : identity.address;
    return about;
}

}  // namespace qr
