// The "File Data" and "Web Data" pages and the embedded browser, with the
// site served by a real HTTP server on 127.0.0.1: what the browser is given
// for each kind of answer, a silent site while the window goes on
// answering, a newer selection replacing an older fetch, the attribute
// rows, the three links, and the browser refusing scripts and in-page
// links. Screenshots of the file data and web data pages go to the test
// artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "data/user_prompts.h"
#include "details/show_file_data_dlg.h"
#include "details/show_proc_web_data_dlg.h"
#include "details/simple_browser.h"
#include "details/web_engine.h"
#include "details/site_pages.h"
#include "details/web_sites.h"
#include "details_grid_reader.h"
#include "report/reporting.h"
#include "link_text_reader.h"
#include "loopback_http_server.h"
#include "platform/file_facts.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "recording_prompts.h"
#include "child_process.h"
#include "screen_capture.h"
#include "settings/settings_store.h"
#include "settings_root.h"
#include "test_display.h"
#include "view_test_support.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using test::HttpAnswer;
using test::LoopbackHttpServer;
using test::Pump;
using test::RecordingOutput;
using test::RecordingPrompts;
using test::EnvironmentChanges;
using test::ScopedEnvironment;
using test::PumpFor;
using test::PumpUntil;
using test::ScriptedReply;

const std::string kSitePage =
    "<html><body><h3 class='description'>svchost.exe - What is it?</h3><hr/>"
    "<p>The Service Host runs the system's services in shared processes.</p>"
    "<h3 class='recommendation'>Recommendation</h3><hr/><p>Keep it: it\xC2\xAE belongs to the system.</p>"
    "<h3 class='details'>Technical details</h3><hr/>"
    "<p class='tech-info'><span><b>Size:</b> 20 KB</span><span><b>Publisher:</b> The System</span></p>"
    "</body></html>";

// The site's logo, drawn small.
const std::string kLogo =
    "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='24'><rect width='96' height='24' rx='4' "
    "fill='#1d5fa8'/><text x='48' y='17' font-family='sans-serif' font-size='13' fill='white' "
    "text-anchor='middle'>FILES</text></svg>";

std::string PathOf(const std::string& request) {
    const auto start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

// The site: one page per executable, as the tests need them.
ScriptedReply Site(const std::string& request) {
    const std::string path = PathOf(request);
    if (path == "/fileinfo/svchost-exe/") return {HttpAnswer(200, "OK", kSitePage)};
    if (path == "/templates/images/logo.gif") return {HttpAnswer(200, "OK", kLogo, "Content-Type: image/svg+xml\r\n")};
    if (path == "/fileinfo/silent-exe/") return {"", true};
    if (path == "/fileinfo/empty-exe/") return {HttpAnswer(200, "OK", "")};
    if (path == "/fileinfo/partial-exe/") {
        return {HttpAnswer(200, "OK", kSitePage.substr(0, kSitePage.find("<h3 class='details'>")))};
    }
    return {HttpAnswer(404, "Not Found", "<ul><li>Check the spelling of the address you typed</li></ul>")};
}

// Whether the area (screen coordinates) of the picture holds more than
// one colour.
bool ShowsMoreThanOneColour(const std::filesystem::path& picture, const wxRect& area) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(picture.string(), wxBITMAP_TYPE_PNG)) return false;
    const wxRect inside = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    if (inside.IsEmpty()) return false;
    const unsigned char* pixels = image.GetData();
    const auto at = [&](int x, int y) { return pixels + 3 * (static_cast<std::size_t>(y) * image.GetWidth() + x); };
    const unsigned char* first = at(inside.x, inside.y);
    for (int y = inside.y; y < inside.GetBottom(); ++y)
        for (int x = inside.x; x < inside.GetRight(); ++x)
            if (!std::equal(first, first + 3, at(x, y))) return true;
    return false;
}

ProcessEntry Entry(const std::string& baseName, const std::string& path) {
    ProcessEntry entry;
    entry.processId = 4242;
    entry.baseName = baseName;
    entry.extension = "exe";
    entry.name = baseName + ".exe";
    entry.path = path;
    return entry;
}

// A private settings folder naming the loopback server as the site.
class WebPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("qr_web_test_" + std::to_string(wxGetProcessId()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(folder_);
        settingsRoot_.emplace(folder_);
        env_.emplace(EnvironmentChanges{{"no_proxy", "127.0.0.1"}, {"NO_PROXY", "127.0.0.1"}});
        ASSERT_TRUE(server_.listening());
        ASSERT_TRUE(platform_->roles().settingsKey.createSettingsKey(kSettingsKey).ok());
        const std::string site = "127.0.0.1:" + std::to_string(server_.port());
        ASSERT_TRUE(settings_.WriteString(kFileInfoHostSetting, site, platform::ValueKind::Text).ok());
        ASSERT_TRUE(settings_.WriteString(kFileInfoLogoHostSetting, site, platform::ValueKind::Text).ok());
        ASSERT_TRUE(settings_.WriteString(kProcessLibraryHostSetting, "library.test.example", platform::ValueKind::Text).ok());
        ASSERT_TRUE(settings_.WriteString(kSearchHostSetting, "search.test.example", platform::ValueKind::Text).ok());
        sites_ = ReadWebSites(settings_);
        frame_ = new wxFrame(nullptr, wxID_ANY, "web pages", wxPoint(0, 0), wxSize(640, 720));
    }

    void TearDown() override {
        frame_->Destroy();
        Pump();
        env_.reset();
        settingsRoot_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    CShowFileDataDlg* FilePage() {
        auto* page = new CShowFileDataDlg(frame_, {roles_.details, roles_.facts, roles_.desktop, settings_, *http_, &output_, &prompts_, &web_});
        page->SetSize(frame_->GetClientSize());
        frame_->Show();
        Pump();
        return page;
    }

    // Shows entry and waits for the site's answer to reach the browser.
    std::string ShownFor(CShowFileDataDlg& page, const ProcessEntry& entry) {
        page.DisplayProcess(DetailsSelection(entry));
        EXPECT_TRUE(PumpUntil([&] { return !page.PagePending(); }, 30s)) << entry.name;
        return page.browser()->Document();
    }

    // The browser paints in a process of its own after its load has ended:
    // the picture is taken again until the browser's area in it shows more
    // than the background (20 tries at most).
    void Screenshot(CShowFileDataDlg& page, const std::string& name) {
        wxWebView* view = page.browser()->View();
        ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy(); }, 15s));
        page.Refresh();
        page.Update();
        const wxRect area = view->GetScreenRect();
        bool shown = false;
        for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
            PumpFor(300ms);
            test::CaptureScreen(name);
            shown = ShowsMoreThanOneColour(std::filesystem::path(QR_ARTEFACT_DIR) / name, area);
        }
        EXPECT_TRUE(shown) << name << ": the browser's area stayed blank";
    }

    std::filesystem::path folder_;
    std::optional<test::ScopedSettingsRoot> settingsRoot_;
    std::optional<test::ScopedEnvironment> env_;
    LoopbackHttpServer server_{Site};
    std::unique_ptr<platform::SystemPlatform> platform_ = platform::CreateSystemPlatform();
    const platform::PlatformRoles roles_ = platform_->roles();
    SettingsStore settings_{platform_->roles().settingsKey};
    std::unique_ptr<platform::HttpClient> http_ = platform::MakeHttpClient();
    RecordingOutput output_;
    RecordingPrompts prompts_;
    WebSites sites_;
    WebEngine web_{&qr_create_web_surface};
    wxFrame* frame_ = nullptr;
};

const std::string kHelperPath = test::HelperPath("qr_helper_sleeper");

TEST_F(WebPagesTest, TheSitesPageOrTheNoInformationPageForEachAnswer) {
    CShowFileDataDlg* page = FilePage();
    ASSERT_NE(page->browser(), nullptr) << "no browser engine";

    const ProcessEntry svchost = Entry("svchost", kHelperPath);
    EXPECT_EQ(ShownFor(*page, svchost), ExtractSiteSections(kSitePage, sites_).value());
    EXPECT_EQ(page->link()->GetURL(), "http://" + sites_.fileInfoHost + "/fileinfo/svchost-exe/");
    EXPECT_EQ(page->link()->GetLabel(), page->link()->GetURL());
    EXPECT_EQ(test::ShownLinkText(*page->link()), page->link()->GetURL().utf8_string());
    const auto rows = test::ReadGrid(*page->grid());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].heading, "File Attributes");
    ASSERT_EQ(rows[0].rows.size(), 3u);
    EXPECT_NE(rows[0].rows[0].value.find(" Bytes)"), std::string::npos) << rows[0].rows[0].value;
    EXPECT_EQ(rows[0].rows[2].value, test::NewFileAttributesText());
    Screenshot(*page, "file_data_page.png");

    for (const char* name : {"unknown", "partial", "empty"}) {
        const ProcessEntry entry = Entry(name, kHelperPath);
        EXPECT_EQ(ShownFor(*page, entry), NoInformationPage(sites_, entry.name)) << name;
    }
    Screenshot(*page, "file_data_no_information.png");
    EXPECT_TRUE(output_.lines.empty());
}

// A program library that is the engine linked into the tests.
class LinkedEngineLibrary : public platform::ProgramLibrary {
public:
    void* symbol(const std::string& name) override {
        return name == kCreateWebSurfaceSymbol ? reinterpret_cast<void*>(&qr_create_web_surface) : nullptr;
    }
};

// Records the libraries asked for; gives the linked engine, or nothing.
class EngineLibraryPlatform : public test::SteerablePlatform {
public:
    platform::ProgramLibraryOpen openProgramLibrary(const std::string& name) override {
        asked.push_back(name);
        platform::ProgramLibraryOpen opened;
        if (present) opened.library = std::make_unique<LinkedEngineLibrary>();
        else opened.error = "not installed";
        return opened;
    }
    std::vector<std::string> asked;
    bool present = true;
};

TEST_F(WebPagesTest, TheBrowserEngineIsLoadedWhenThePageFirstShowsAProcess) {
    EngineLibraryPlatform system;
    WebEngine web(system);
    auto* page = new CShowFileDataDlg(frame_, {system, system, system, settings_, *http_, &output_, &prompts_, &web});
    page->SetSize(frame_->GetClientSize());
    frame_->Show();
    Pump();
    ASSERT_NE(page->browser(), nullptr);
    EXPECT_TRUE(system.asked.empty()) << "the engine was loaded with the page";
    EXPECT_EQ(page->browser()->View(), nullptr);

    EXPECT_EQ(ShownFor(*page, Entry("svchost", kHelperPath)), ExtractSiteSections(kSitePage, sites_).value());
    EXPECT_EQ(system.asked, std::vector<std::string>{kWebLibraryName});
    ASSERT_NE(page->browser()->View(), nullptr);
    // The engine's control fills the place the page keeps for it.
    EXPECT_GT(page->browser()->GetSize().y, 100);
    EXPECT_EQ(page->browser()->View()->GetSize(), page->browser()->GetClientSize());
    Screenshot(*page, "file_data_page_engine_loaded_on_show.png");

    EXPECT_EQ(ShownFor(*page, Entry("unknown", kHelperPath)), NoInformationPage(sites_, "unknown.exe"));
    EXPECT_EQ(system.asked.size(), 1u) << "loaded once";
}

TEST_F(WebPagesTest, WithoutTheEngineLibraryThePageShowsTheFileAndFetchesNothing) {
    EngineLibraryPlatform system;
    system.present = false;
    WebEngine web(system);
    auto* page = new CShowFileDataDlg(frame_, {system, system, system, settings_, *http_, &output_, &prompts_, &web});
    page->SetSize(frame_->GetClientSize());
    frame_->Show();
    page->DisplayProcess(DetailsSelection(Entry("svchost", kHelperPath)));
    EXPECT_FALSE(page->PagePending());
    EXPECT_EQ(page->browser()->View(), nullptr);
    EXPECT_EQ(page->link()->GetURL(), "http://" + sites_.fileInfoHost + "/fileinfo/svchost-exe/");
    EXPECT_EQ(test::ReadGrid(*page->grid()).size(), 1u);
    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    EXPECT_EQ(system.asked.size(), 1u) << "a missing engine is asked for once";
}

// What dpkg itself says about an installed package's field.
std::string DpkgQuery(const std::string& format, const std::string& package) {
    const std::string command = "dpkg-query -W -f='" + format + "' " + package + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

TEST_F(WebPagesTest, BelowThePageWhatTheMachineKnowsOfTheFilesPackageAndNothingForAFileOfNone) {
    const std::string package = "coreutils";
    // Only where the machine keeps a Debian package database (not under wine).
    if (DpkgQuery("${Status}", package) != "install ok installed")
        GTEST_SKIP() << "no package database with " << package << " on this machine";
    const auto facts = platform::MakeFileFactsReader();
    auto* page = new CShowFileDataDlg(frame_, {roles_.details, roles_.facts, roles_.desktop, settings_, *http_, &output_, &prompts_, &web_, facts.get()});
    page->SetSize(frame_->GetClientSize());
    frame_->Show();
    Pump();
    ASSERT_NE(page->browser(), nullptr) << "no browser engine";

    const ProcessEntry sleep = Entry("sleep", std::filesystem::canonical("/usr/bin/sleep").string());
    const std::string shown = ShownFor(*page, sleep);
    // The site knows nothing: its page, then the package's facts before the end.
    const std::string noInformation = NoInformationPage(sites_, sleep.name);
    const std::size_t bodyEnd = noInformation.rfind("</body>");
    EXPECT_EQ(shown.substr(0, bodyEnd), noInformation.substr(0, bodyEnd));
    EXPECT_EQ(shown.substr(shown.size() - (noInformation.size() - bodyEnd)), noInformation.substr(bodyEnd));
    for (const std::string& value :
         {"<b>Package:</b></td><td>" + package + "<", "<b>Version:</b></td><td>" + DpkgQuery("${Version}", package) + "<",
          "<a href='" + DpkgQuery("${Homepage}", package) + "'>"})
        EXPECT_NE(shown.find(value), std::string::npos) << value << "\n" << shown;
    Screenshot(*page, "file_data_package_facts.png");

    // A file that no package owns: the site's answer alone.
    EXPECT_EQ(ShownFor(*page, Entry("unknown", kHelperPath)), NoInformationPage(sites_, "unknown.exe"));
}

TEST_F(WebPagesTest, ARefusedConnectionShowsTheNoInformationPage) {
    test::RefusingPort refusing;
    ASSERT_TRUE(settings_.WriteString(kFileInfoHostSetting, "127.0.0.1:" + std::to_string(refusing.port()), platform::ValueKind::Text).ok());
    CShowFileDataDlg* page = FilePage();
    ASSERT_NE(page->browser(), nullptr);
    const WebSites sites = ReadWebSites(settings_);
    EXPECT_EQ(ShownFor(*page, Entry("svchost", kHelperPath)), NoInformationPage(sites, "svchost.exe"));
}

TEST_F(WebPagesTest, ASilentSiteLeavesTheWindowAnsweringUntilTheLimit) {
    CShowFileDataDlg* page = FilePage();
    ASSERT_NE(page->browser(), nullptr);
    page->DisplayProcess(DetailsSelection(Entry("silent", kHelperPath)));
    ASSERT_TRUE(server_.waitForRequests(1, 10s));
    // The window thread goes on handling events while the site says nothing.
    int handled = 0;
    for (int i = 0; i < 3; ++i) {
        bool ran = false;
        frame_->CallAfter([&] { ran = true; });
        ASSERT_TRUE(PumpUntil([&] { return ran; }, 5s));
        EXPECT_TRUE(page->PagePending());
        ++handled;
    }
    EXPECT_EQ(handled, 3);
    // After the 10 s limit: the no-information page, and the site left.
    ASSERT_TRUE(PumpUntil([&] { return !page->PagePending(); }, 60s));
    EXPECT_EQ(page->browser()->Document(), NoInformationPage(sites_, "silent.exe"));
    EXPECT_TRUE(server_.waitForClientLeaving(1, 10s));
}

TEST_F(WebPagesTest, ANewerSelectionReplacesTheFetchUnderWay) {
    CShowFileDataDlg* page = FilePage();
    ASSERT_NE(page->browser(), nullptr);
    page->DisplayProcess(DetailsSelection(Entry("silent", kHelperPath)));
    ASSERT_TRUE(server_.waitForRequests(1, 10s));
    EXPECT_EQ(ShownFor(*page, Entry("svchost", kHelperPath)), ExtractSiteSections(kSitePage, sites_).value());
    // The older request is given up long before its limit, and nothing of it
    // lands on the page afterwards.
    EXPECT_TRUE(server_.waitForClientLeaving(1, 5s));
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_EQ(page->browser()->Document(), ExtractSiteSections(kSitePage, sites_).value());

    // Several processes: nothing fetched, the link as it was.
    const wxString link = page->link()->GetURL();
    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    EXPECT_FALSE(page->PagePending());
    EXPECT_EQ(page->browser()->Document(), MultipleSelectionPage(sites_));
    EXPECT_EQ(page->link()->GetURL(), link);
    const auto rows = test::ReadGrid(*page->grid());
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].rows.size(), 3u);
    for (const auto& row : rows[0].rows) EXPECT_EQ(row.value, "Multiple Values");
    // The browser fetches the site's logo on its own; the pages asked for are two.
    const auto requests = server_.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return PathOf(r).rfind("/fileinfo/", 0) == 0; }),
              2);
}

TEST_F(WebPagesTest, AnUnreadableFileStillGetsItsWebPage) {
    CShowFileDataDlg* page = FilePage();
    ASSERT_NE(page->browser(), nullptr);
    const ProcessEntry entry = Entry("svchost", "");
    EXPECT_EQ(ShownFor(*page, entry), ExtractSiteSections(kSitePage, sites_).value());
    ASSERT_EQ(output_.lines.size(), 1u);
    EXPECT_EQ(output_.lines[0].text.rfind("Error Getting Attributes for File  - Reason; ", 0), 0u) << output_.lines[0].text;
    const auto rows = test::ReadGrid(*page->grid());
    ASSERT_EQ(rows.size(), 1u);
    for (const auto& row : rows[0].rows) EXPECT_EQ(row.value, "Error Getting File Attributes");
    // Each update tries again.
    ShownFor(*page, entry);
    EXPECT_EQ(output_.lines.size(), 2u);
}

TEST_F(WebPagesTest, TheWebDataPageLinksOneProcessOrTheSiteRoots) {
    auto* page = new CShowProcWebDataDlg(frame_, {roles_.details, roles_.facts, roles_.desktop, settings_, *http_, &output_, &prompts_});
    frame_->Show();
    auto urls = [&] {
        std::vector<std::string> shown;
        for (wxHyperlinkCtrl* link : page->links()) {
            EXPECT_EQ(link->GetLabel(), link->GetURL());
            // As written on screen: "_" and "&" are no mnemonic marks.
            EXPECT_EQ(test::ShownLinkText(*link), link->GetURL().utf8_string());
            shown.push_back(link->GetURL().utf8_string());
        }
        return shown;
    };
    page->DisplayProcess(DetailsSelection(Entry("my tool", kHelperPath)));
    EXPECT_EQ(urls(), (std::vector<std::string>{"http://" + sites_.fileInfoHost + "/fileinfo/my%20tool.exe",
                                               "http://library.test.example/process/my%20tool.exe.html",
                                               "http://search.test.example/search?as_q=my%20tool.exe"}));
    page->Refresh();
    PumpFor(300ms);
    test::CaptureScreen("web_data_page.png");
    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    EXPECT_EQ(urls(), (std::vector<std::string>{"http://" + sites_.fileInfoHost + "/", "http://library.test.example/",
                                               "http://search.test.example/"}));
}

// The system as it is, but the user's browser is recorded and can be made
// to fail.
class BrowserRecordingPlatform : public test::SteerablePlatform {
public:
    platform::Status openUrl(const std::string& url) override {
        opened.push_back(url);
        return platform::Status::Failure(failWith);
    }
    std::vector<std::string> opened;
    platform::ErrorCode failWith = 0;
};

// What a user's click on a link gives the link's owner.
void Activate(wxHyperlinkCtrl& link) {
    wxHyperlinkEvent click(&link, link.GetId(), link.GetURL());
    link.GetEventHandler()->ProcessEvent(click);
}

TEST_F(WebPagesTest, TheLinksOfBothPagesOpenInTheUsersBrowserWhichIsToldWhenItCannotStart) {
    BrowserRecordingPlatform system;
    auto* filePage = new CShowFileDataDlg(frame_, {system, system, system, settings_, *http_, &output_, &prompts_, &web_});
    auto* webPage = new CShowProcWebDataDlg(frame_, {system, system, system, settings_, *http_, &output_, &prompts_});
    webPage->DisplayProcess(DetailsSelection(Entry("my tool", kHelperPath)));
    std::vector<std::string> shown;
    for (wxHyperlinkCtrl* link : {filePage->link(), webPage->links()[0], webPage->links()[1], webPage->links()[2]}) {
        shown.push_back(link->GetURL().utf8_string());
        Activate(*link);
    }
    EXPECT_EQ(system.opened, shown);
    EXPECT_EQ(shown[0], "http://" + sites_.fileInfoHost + "/");
    EXPECT_TRUE(prompts_.messages.empty());

    system.failWith = ENOENT;
    Activate(*webPage->links()[2]);
    EXPECT_EQ(prompts_.messages,
              std::vector<std::string>{"An Error Occured Starting your Web Browser " + system.errorText(ENOENT)});
}

TEST_F(WebPagesTest, TheBrowserRunsNoScriptAndFollowsNoLinkInsideThePage) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) GTEST_SKIP() << "no browser engine";
    if (!test::WebViewsRunPages()) GTEST_SKIP() << "the browser engine here runs no pages";
    const std::string page =
        "<html><head><title>before</title></head><body style='margin:0'>"
        "<a id='l' style='display:block;width:300px;height:200px' href='http://elsewhere.test.example/x'>x</a>"
        "<script>document.title = 'ran';</script></body></html>";
    // The control: the same page in a plain browser runs its script.
    wxWebView* plain = wxWebView::New(frame_, wxID_ANY);
    plain->SetPage(page, "");
    frame_->Show();
    ASSERT_TRUE(PumpUntil([&] { return plain->GetCurrentTitle() == "ran"; }, 20s));

    std::vector<std::string> opened;
    new wxWindow(frame_, SimpleBrowser::kPlaceholderId, wxPoint(0, 0), wxSize(300, 200));
    auto* browser = new SimpleBrowser(web_, [&](const std::string& url) { opened.push_back(url); });
    ASSERT_TRUE(browser->Create(frame_));
    EXPECT_EQ(frame_->FindWindow(SimpleBrowser::kPlaceholderId), browser);
    browser->Clear();
    browser->Write(page);
    wxWebView* view = browser->View();
    ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy() && view->GetCurrentTitle() == "before"; }, 20s));
    EXPECT_FALSE(PumpUntil([&] { return view->GetCurrentTitle() == "ran"; }, 3s));

    // A click on the link, which fills the browser, goes to the owner.
    wxUIActionSimulator mouse;
    mouse.MouseMove(view->ClientToScreen(wxPoint(150, 100)));
    Pump();
    mouse.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }, 20s));
    EXPECT_EQ(opened, std::vector<std::string>{"http://elsewhere.test.example/x"});
    EXPECT_EQ(view->GetCurrentTitle(), "before");
}

TEST_F(WebPagesTest, APageThatSendsItselfElsewhereOpensNothing) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) GTEST_SKIP() << "no browser engine";
    if (!test::WebViewsRunPages()) GTEST_SKIP() << "the browser engine here runs no pages";
    // What a downloaded section may carry: refreshes to other addresses, in
    // the spellings the engine takes alike, inside the body as a section
    // would put them.
    const std::string refresh = "<meta http-equiv='refresh' content='0;url=http://elsewhere.test.example/moved'>";
    const std::string page = "<html><head><title>before</title></head><body>text" + refresh +
                             "<META HTTP-EQUIV=REFRESH CONTENT='0;URL=http://elsewhere.test.example/upper'>"
                             "<meta Http-Equiv=\"Refresh\" content=\"0; url=http://elsewhere.test.example/mixed\">"
                             "</body></html>";
    // The control: a plain browser asks to go there by itself, no click made.
    wxWebView* plain = wxWebView::New(frame_, wxID_ANY);
    bool asked = false;
    plain->Bind(wxEVT_WEBVIEW_NAVIGATING, [&](wxWebViewEvent& event) {
        if (!event.GetURL().StartsWith("http://elsewhere.test.example/")) return;
        asked = true;
        event.Veto();
    });
    plain->SetPage("<html><head><title>control</title></head><body>text" + refresh + "</body></html>", "");
    frame_->Show();
    ASSERT_TRUE(PumpUntil([&] { return asked; }, 20s));

    std::vector<std::string> opened;
    new wxWindow(frame_, SimpleBrowser::kPlaceholderId, wxPoint(0, 0), wxSize(300, 200));
    auto* browser = new SimpleBrowser(web_, [&](const std::string& url) { opened.push_back(url); });
    ASSERT_TRUE(browser->Create(frame_));
    browser->Clear();
    browser->Write(page);
    EXPECT_EQ(browser->Document(), page) << "the document keeps what was written";
    wxWebView* view = browser->View();
    ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy() && view->GetCurrentTitle() == "before"; }, 20s));
    // The control went within a second; three are given here.
    EXPECT_FALSE(PumpUntil([&] { return !opened.empty(); }, 3s)) << opened.front();
    EXPECT_EQ(view->GetCurrentTitle(), "before");
}

}  // namespace
}  // namespace qr
