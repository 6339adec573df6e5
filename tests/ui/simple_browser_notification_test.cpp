// The embedded browser's notifications to its parent window: the steps of
// a composed page's navigation with their codes and fields, and the
// parent's veto of a navigation, of the page's own document and of a link
// activated inside it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "details/browser_notification.h"
#include "details/simple_browser.h"
#include "details/web_engine.h"
#include "event_pump.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using Code = BrowserNotificationCode;
using test::Pump;
using test::PumpUntil;

// A notification as the parent saw it.
struct Seen {
    Code code;
    wxWindow* window;
    int id;
    std::string url;
    std::int32_t progress;
    std::int32_t progressMax;
    std::string text;
};

// Context menus on screen: mapped pop-up windows holding a menu.
int MenusShown() {
    int shown = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) {
        GtkWidget* window = GTK_WIDGET(at->data);
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
        if (gtk_widget_get_mapped(window) && child != nullptr && GTK_IS_MENU(child)) ++shown;
    }
    g_list_free(windows);
    return shown;
}

void RightClickAt(wxWindow& window, wxPoint where) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(where));
    Pump();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
}

// A parent window holding the browser, recording every notification and
// vetoing the first `vetoes` BeforeNavigate2 notifications.
class BrowserNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) GTEST_SKIP() << "no browser engine";
        frame_ = new wxFrame(nullptr, wxID_ANY, "browser", wxPoint(0, 0), wxSize(400, 300));
        new wxWindow(frame_, SimpleBrowser::kPlaceholderId, wxPoint(0, 0), wxSize(300, 200));
        browser_ = new SimpleBrowser(web_, [this](const std::string& url) { opened_.push_back(url); });
        ASSERT_TRUE(browser_->Create(frame_));
        frame_->Bind(EVT_BROWSER_NOTIFICATION, [this](BrowserNotification& event) {
            seen_.push_back({event.header.code, event.header.window, event.header.id, event.url, event.progress,
                             event.progressMax, event.text});
            if (event.header.code == Code::BeforeNavigate2 && vetoes_ > 0) {
                --vetoes_;
                event.Veto();
            }
        });
        frame_->Show();
        // The blank document the browser starts with.
        ASSERT_TRUE(PumpUntil([&] { return Saw(Code::DocumentComplete); }, 30s));
        Pump();
        seen_.clear();
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        Pump();
    }

    // The codes seen, as numbers, without the title's: the engine tells
    // the title whenever it has read it, before or after the rest.
    std::vector<int> CodesWithoutTitle() const {
        std::vector<int> codes;
        for (const Seen& seen : seen_)
            if (seen.code != Code::TitleChange) codes.push_back(static_cast<int>(seen.code));
        return codes;
    }
    const Seen* Find(Code code) const {
        for (const Seen& seen : seen_)
            if (seen.code == code) return &seen;
        return nullptr;
    }
    bool Saw(Code code) const { return Find(code) != nullptr; }

    WebEngine web_{&qr_create_web_surface};
    wxFrame* frame_ = nullptr;
    SimpleBrowser* browser_ = nullptr;
    std::vector<Seen> seen_;
    std::vector<std::string> opened_;
    int vetoes_ = 0;
};

TEST_F(BrowserNotificationTest, TheParentIsToldEachStepOfAComposedPage) {
    browser_->Write("<html><head><title>composed</title></head><body>text</body></html>");
    ASSERT_TRUE(PumpUntil([&] { return Saw(Code::DocumentComplete) && Saw(Code::TitleChange); }, 30s));
    // BeforeNavigate2, DownloadBegin, ProgressChange, NavigateComplete2,
    // ProgressChange, DownloadComplete, DocumentComplete.
    EXPECT_EQ(CodesWithoutTitle(), (std::vector<int>{0, 2, 3, 5, 3, 4, 1}));
    for (const Seen& seen : seen_) {
        EXPECT_EQ(seen.window, browser_);
        EXPECT_EQ(seen.id, SimpleBrowser::kPlaceholderId);
    }
    EXPECT_EQ(Find(Code::TitleChange)->text, "composed");
    // The page's own document is what the navigation and the document name.
    ASSERT_EQ(seen_[0].code, Code::BeforeNavigate2);
    EXPECT_EQ(seen_[0].url, "about:blank");
    EXPECT_EQ(Find(Code::NavigateComplete2)->url, seen_[0].url);
    EXPECT_EQ(Find(Code::DocumentComplete)->url, seen_[0].url);
    // Progress from nothing to the whole.
    std::vector<std::pair<int, int>> progress;
    for (const Seen& seen : seen_)
        if (seen.code == Code::ProgressChange) progress.emplace_back(seen.progress, seen.progressMax);
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].first, 0);
    EXPECT_GT(progress[0].second, 0);
    EXPECT_EQ(progress[1], std::make_pair(progress[0].second, progress[0].second));
}

TEST_F(BrowserNotificationTest, AVetoFromTheParentCancelsTheNavigation) {
    vetoes_ = 1;
    browser_->Write("<html><head><title>vetoed</title></head><body>no</body></html>");
    ASSERT_TRUE(PumpUntil([&] { return vetoes_ == 0; }, 30s));
    // A later page the parent lets through: once it is complete, the vetoed
    // one can no longer arrive.
    browser_->Clear();
    browser_->Write("<html><head><title>allowed</title></head><body>yes</body></html>");
    ASSERT_TRUE(PumpUntil([&] { return browser_->View()->GetCurrentTitle() == "allowed"; }, 30s));
    for (const Seen& seen : seen_) EXPECT_NE(seen.text, "vetoed");
    ASSERT_GE(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].code, Code::BeforeNavigate2);
    EXPECT_EQ(seen_[1].code, Code::BeforeNavigate2) << "nothing of the vetoed navigation follows its notification";
}

TEST_F(BrowserNotificationTest, ALinkInsideThePageGoesToTheUsersBrowserUnlessTheParentVetoes) {
    const std::string link = "http://elsewhere.test.example/x";
    browser_->Write("<html><head><title>page</title></head><body style='margin:0'><a "
                    "style='display:block;width:300px;height:200px' href='" +
                    link + "'>x</a></body></html>");
    wxWebView* view = browser_->View();
    ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy() && view->GetCurrentTitle() == "page"; }, 30s));
    struct Case {
        bool parentVetoes;
        std::vector<std::string> opened;
    };
    for (const Case& row : {Case{true, {}}, Case{false, {link}}}) {
        SCOPED_TRACE(row.parentVetoes ? "vetoed" : "let through");
        seen_.clear();
        opened_.clear();
        vetoes_ = row.parentVetoes ? 1 : 0;
        wxUIActionSimulator mouse;
        mouse.MouseMove(view->ClientToScreen(wxPoint(150, 100)));
        Pump();
        mouse.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return Saw(Code::BeforeNavigate2); }, 30s));
        Pump();
        EXPECT_EQ(seen_[0].url, link);
        EXPECT_EQ(opened_, row.opened);
        // Never followed inside the page.
        EXPECT_EQ(view->GetCurrentTitle(), "page");
    }
}

TEST_F(BrowserNotificationTest, WritesAfterAClearFollowEachOtherAndARightClickOpensNoMenu) {
    wxWebView* view = browser_->View();
    browser_->Write("<html><head><title>old</title></head><body>old text</body></html>");
    ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy() && view->GetCurrentTitle() == "old"; }, 30s));
    browser_->Clear();
    // The title is cut between the two writes: the engine reads it whole
    // only from one document holding both, the second after the first.
    browser_->Write("<html><head><title>first part,");
    browser_->Write(" second part</title></head><body style='margin:0;height:200px'>text</body></html>");
    ASSERT_TRUE(PumpUntil([&] { return !view->IsBusy() && view->GetCurrentTitle() == "first part, second part"; }, 30s))
        << view->GetCurrentTitle().utf8_string();

    // The control: a plain browser answers a right click with its menu.
    wxWebView* plain = wxWebView::New(frame_, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 200), wxSize(300, 100));
    plain->SetPage("<html><head><title>plain</title></head><body>plain</body></html>", "");
    ASSERT_TRUE(PumpUntil([&] { return !plain->IsBusy() && plain->GetCurrentTitle() == "plain"; }, 30s));
    RightClickAt(*plain, wxPoint(150, 50));
    ASSERT_TRUE(PumpUntil([&] { return MenusShown() > 0; }, 10s));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return MenusShown() == 0; }, 10s));

    RightClickAt(*view, wxPoint(150, 100));
    // The control's menu came within a second; three are given here.
    EXPECT_FALSE(PumpUntil([&] { return MenusShown() > 0; }, 3s));
}

}  // namespace
}  // namespace qr
