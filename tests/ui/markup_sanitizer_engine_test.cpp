// Downloaded markup as the embedded browser passes it on, read by a real
// browser engine that is given no policy (as an engine that honours none
// would be): none of the scripts the markup runs as it came runs, and a
// composed page shows the same text. The embedded browser's engine is given
// the markup so.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "details/markup_sanitizer.h"
#include "details/simple_browser.h"
#include "details/web_engine.h"
#include "details/site_pages.h"
#include "event_pump.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using test::Pump;
using test::PumpUntil;

// Ways downloaded markup runs a script by itself or on a click, each adding
// its own word to the page's title.
const std::vector<std::string> kWords{"script", "onerror", "svg", "frame", "toggle", "body", "noscript", "link"};
const std::string kHostilePage =
    "<html><head><title>t</title></head><body style='margin:0' onload=\"document.title+=' body'\">"
    "<a style='display:block;width:300px;height:100px' href=\"javascript:document.title+=' link'\">link</a>"
    "<script>document.title+=' script'</script>"
    "<img src='' onerror=\"document.title+=' onerror'\">"
    "<svg onload=\"document.title+=' svg'\"></svg>"
    "<iframe srcdoc=\"<script>parent.document.title+=' frame'</script>\"></iframe>"
    "<details open ontoggle=\"document.title+=' toggle'\"><summary>s</summary>d</details>"
    "<noscript><p title=\"</noscript><img src='' onerror='document.title+=\" noscript\"'>\"></noscript>"
    "</body></html>";

// A frame with a plain engine in it, as big as the hostile page's link.
class PlainEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) GTEST_SKIP() << "no browser engine";
        frame_ = new wxFrame(nullptr, wxID_ANY, "engine", wxPoint(0, 0), wxSize(400, 300));
        view_ = wxWebView::New(frame_, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), wxSize(300, 200));
        frame_->Show();
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        Pump();
    }

    // Shows html and waits until the engine has loaded it and read its
    // title; a page between the two tells the new page from the old.
    void Show(const std::string& html, const wxString& title) {
        view_->SetPage("<html><head><title>between</title></head></html>", "");
        ASSERT_TRUE(PumpUntil([&] { return !view_->IsBusy() && view_->GetCurrentTitle() == "between"; }, 20s));
        view_->SetPage(wxString(html.c_str(), wxConvISO8859_1), "");
        ASSERT_TRUE(PumpUntil([&] { return !view_->IsBusy() && view_->GetCurrentTitle().StartsWith(title); }, 20s))
            << view_->GetCurrentTitle().utf8_string();
    }
    void ClickTheLink() {
        wxUIActionSimulator mouse;
        mouse.MouseMove(view_->ClientToScreen(wxPoint(150, 50)));
        Pump();
        mouse.MouseClick();
    }
    std::string Title() const { return view_->GetCurrentTitle().utf8_string(); }
    bool TitleHoldsEveryWord() const {
        for (const std::string& word : kWords)
            if (Title().find(" " + word) == std::string::npos) return false;
        return true;
    }
    // The text the engine shows, read through the engine itself.
    std::string ShownText() const {
        wxString text;
        EXPECT_TRUE(view_->RunScript("document.body.innerText", &text));
        return text.utf8_string();
    }

    wxFrame* frame_ = nullptr;
    wxWebView* view_ = nullptr;
    WebEngine web_{&qr_create_web_surface};
};

TEST_F(PlainEngineTest, NoScriptThatTheMarkupRunsAsItCameRuns) {
    // The control: every way runs as the markup came.
    Show(kHostilePage, "t");
    ClickTheLink();
    ASSERT_TRUE(PumpUntil([&] { return TitleHoldsEveryWord(); }, 20s)) << Title();

    Show(SanitizeMarkup(kHostilePage), "t");
    ClickTheLink();
    // The control's scripts ran within a second; three are given here.
    EXPECT_FALSE(PumpUntil([&] { return Title() != "t"; }, 3s)) << Title();
}

TEST_F(PlainEngineTest, AComposedPageShowsTheSameText) {
    WebSites sites;
    sites.fileInfoHost = "127.0.0.1:9";
    sites.logoHost = "127.0.0.1:9";
    sites.libraryTitle = "Library";
    sites.ownerName = "Owner";
    sites.ownerHomePage = "http://owner.test.example/";
    const std::string sitePage =
        "<html><body><h3 class='description'>svchost.exe - What is it?</h3><hr/>"
        "<p>The Service Host runs <a href='/fileinfo/services/'>services</a> in shared processes &amp; "
        "more.</p><h3 class='recommendation'>Recommendation</h3><hr/><p>Keep it: it\xC2\xAE belongs to the "
        "system.</p><h3 class='details'>Technical details</h3><hr/>"
        "<p class='tech-info'><span><b>Size:</b> 20 KB</span><span><b>Publisher:</b> The System</span></p>"
        "</body></html>";
    const std::string composed = ExtractSiteSections(sitePage, sites).value();
    Show(composed, "Velmor");
    const std::string shown = ShownText();
    ASSERT_NE(shown.find("Keep it: it\xC2\xAE belongs"), std::string::npos) << shown;
    Show(SanitizeMarkup(composed), "Velmor");
    EXPECT_EQ(ShownText(), shown);
}

// What the embedded browser gives its engine: the page the engine holds
// has none of the ways to run, while the link, the pictures and the details
// stay.
TEST_F(PlainEngineTest, TheEmbeddedBrowsersEngineHoldsNothingThatWasTakenOut) {
    new wxWindow(frame_, SimpleBrowser::kPlaceholderId, wxPoint(0, 200), wxSize(300, 100));
    auto* browser = new SimpleBrowser(web_, [](const std::string&) {});
    ASSERT_TRUE(browser->Create(frame_));
    browser->Write(kHostilePage);
    wxWebView* view = browser->View();
    ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy() && view->GetCurrentTitle() == "t"; }, 20s));
    const std::string held = view->GetPageSource().Lower().utf8_string();
    for (const char* taken : {"<script", "<iframe", "<svg", "<noscript", "onload", "onerror", "ontoggle", "javascript"})
        EXPECT_EQ(held.find(taken), std::string::npos) << taken << " in " << held;
    for (const char* kept : {"<a style", "<img src=\"\">", "<details open>", "<summary>s</summary>"})
        EXPECT_NE(held.find(kept), std::string::npos) << kept << " not in " << held;
    EXPECT_EQ(browser->Document(), kHostilePage) << "the document keeps what was written";
}

}  // namespace
}  // namespace qr
