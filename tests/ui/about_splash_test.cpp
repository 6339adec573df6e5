// The about box, the splash screen and the scrolling credits under Xvfb: the
// box's lines, the credits moving and a click on a link reaching the
// browser start, the speed buttons, and the splash closing by itself or at
// a click.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/display.h>
#include <wx/imagpng.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "about/about_dlg.h"
#include "about/splash_screen_dlg.h"
#include "app/command_ids.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "widgets/picture_box.h"
#include "widgets/scrolling_credits.h"
#include "version.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

bool SameImage(const wxBitmap& a, const wxBitmap& b) {
    const wxImage left = a.ConvertToImage();
    const wxImage right = b.ConvertToImage();
    if (left.GetSize() != right.GetSize()) return false;
    const std::size_t bytes = static_cast<std::size_t>(left.GetWidth()) * left.GetHeight() * 3;
    return std::equal(left.GetData(), left.GetData() + bytes, right.GetData());
}

std::string Label(wxStaticText* label) { return label->GetLabelText().utf8_string(); }

using AboutTest = FrameTest;

TEST_F(AboutTest, TheAboutBoxShowsWhoRunsItWhereAndTheCreditsMove) {
    std::vector<std::string> opened;
    CAboutDlg about(nullptr, system_->roles().network, [&](const std::string& url) { opened.push_back(url); });
    about.Show();
    const platform::HostIdentity identity = system_->roles().network.hostIdentity(std::chrono::seconds(5));
    EXPECT_EQ(Label(about.GetLoginLabel()), identity.loginName.empty() ? "Unknown" : identity.loginName);
    EXPECT_EQ(Label(about.GetComputerLabel()), identity.hostName.empty() ? "Unknown" : identity.hostName);
    EXPECT_EQ(Label(about.GetAddressLabel()), identity.address);
    EXPECT_EQ(about.GetTitle(), "About Velmor Quietreaper");
    ASSERT_NE(about.FindWindow(1026), nullptr);
    EXPECT_EQ(about.FindWindow(1026)->GetLabel(), QR_PRODUCT_TITLE);

    CScrollingCredits* credits = about.GetCredits();
    EXPECT_TRUE(credits->IsScrolling());
    EXPECT_EQ(credits->GetSpeed(), kScrollMediumMs);
    PumpFor(1500ms);
    const wxBitmap before = credits->Snapshot();
    PumpFor(1000ms);
    EXPECT_FALSE(SameImage(before, credits->Snapshot())) << "the credits stood still for a second";
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("about_box.png"));

    // Fast, twice: one timer at 10 ms per pixel.
    for (int press = 0; press < 2; ++press) {
        wxCommandEvent click(wxEVT_BUTTON, 1103);
        about.GetSpeedButton(1103)->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(credits->GetSpeed(), kScrollFastMs);
    EXPECT_TRUE(credits->IsScrolling());
    wxCommandEvent slow(wxEVT_BUTTON, 1101);
    about.GetSpeedButton(1101)->GetEventHandler()->ProcessEvent(slow);
    EXPECT_EQ(credits->GetSpeed(), kScrollSlowMs);
    EXPECT_TRUE(opened.empty());
}

// Steps the credits until a link stands wholly in view, at most a few cycles.
const CreditEntry* StepToALink(CScrollingCredits& credits) {
    for (int step = 0; step < 20000; ++step) {
        credits.Step();
        for (const CreditEntry& entry : credits.Scroll().entries()) {
            if (entry.kind != CreditEntry::Link || !entry.placed) continue;
            if (entry.rect.top > 10 && entry.rect.bottom < credits.Scroll().areaHeight() - 10 &&
                entry.rect.right > entry.rect.left)
                return &entry;
        }
    }
    return nullptr;
}

TEST_F(AboutTest, AClickOnACreditLinkOpensItThroughTheFramesBrowserStart) {
    CMainFrame& frame = OpenFrame();
    EXPECT_TRUE(State(cmd::ID_ABOUT).enabled);
    int shown = 0;
    answers_.other = [&](wxDialog& dialog) {
        auto* about = dynamic_cast<CAboutDlg*>(&dialog);
        EXPECT_NE(about, nullptr);
        if (about == nullptr) return wxID_CANCEL;
        ++shown;
        CScrollingCredits& credits = *about->GetCredits();
        const CreditEntry* link = StepToALink(credits);
        EXPECT_NE(link, nullptr);
        if (link == nullptr) return wxID_OK;
        const std::string address = link->text;
        const std::vector<std::string> before = openedUrls_;
        // A click on a text line first: nothing opens.
        for (const CreditEntry& entry : credits.Scroll().entries()) {
            if (entry.kind != CreditEntry::Text || !entry.placed || entry.text.empty()) continue;
            if (entry.rect.top < 0 || entry.rect.bottom > credits.Scroll().areaHeight()) continue;
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetPosition(wxPoint((entry.rect.left + entry.rect.right) / 2, entry.rect.top + 2));
            credits.GetEventHandler()->ProcessEvent(up);
            credits.Step();
            break;
        }
        EXPECT_EQ(openedUrls_, before);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint((link->rect.left + link->rect.right) / 2, (link->rect.top + link->rect.bottom) / 2));
        credits.GetEventHandler()->ProcessEvent(up);
        credits.Step();
        std::vector<std::string> expected = before;
        expected.push_back(address);
        EXPECT_EQ(openedUrls_, expected);
        return wxID_OK;
    };
    frame.DispatchCommand(cmd::ID_ABOUT);
    frame.DispatchCommand(cmd::ID_APP_ABOUT);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(openedUrls_.size(), 2u);
    EXPECT_EQ(openedUrls_[0].rfind("http", 0), 0u);
}

TEST_F(AboutTest, TheSplashClosesAtAClickAndByItselfAfterEightSeconds) {
    wxWeakRef<CSplashScreenDlg> clicked(new CSplashScreenDlg(nullptr));
    clicked->Show();
    PumpFor(300ms);
    EXPECT_TRUE(clicked->GetPicture()->HasPicture());
    EXPECT_TRUE(clicked->GetLogo()->HasPicture());
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("splash_screen.png"));
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    clicked->GetPicture()->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(clicked->IsShowing());
    PumpUntil([&] { return !clicked; }, 2s);
    EXPECT_FALSE(clicked) << "the clicked splash is gone";

    const auto opened = std::chrono::steady_clock::now();
    wxWeakRef<CSplashScreenDlg> waited(new CSplashScreenDlg(nullptr));
    waited->Show();
    PumpFor(2000ms);
    ASSERT_TRUE(waited);
    EXPECT_TRUE(waited->IsShowing());
    PumpUntil([&] { return !waited; }, 15s);
    EXPECT_FALSE(waited) << "still open after 17 s";
    EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::seconds(6));
}

// The share of pixels of rect (inset by a margin) that two screen pictures
// have alike.
double AlikeIn(const wxImage& a, const wxImage& b, wxRect rect) {
    rect.Deflate(12);
    rect.Intersect(wxRect(wxPoint(0, 0), a.GetSize()));
    if (rect.IsEmpty() || a.GetSize() != b.GetSize()) return 0;
    long alike = 0, all = 0;
    for (int y = rect.y; y < rect.GetBottom(); y += 3)
        for (int x = rect.x; x < rect.GetRight(); x += 3) {
            ++all;
            alike += a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
                     a.GetBlue(x, y) == b.GetBlue(x, y);
        }
    return all > 0 ? static_cast<double>(alike) / all : 0;
}

wxImage Picture(const std::string& file) {
    EXPECT_NO_FATAL_FAILURE(CaptureScreen(file));
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    EXPECT_TRUE(image.LoadFile(wxString::FromUTF8((std::filesystem::path(QR_ARTEFACT_DIR) / file).string()), wxBITMAP_TYPE_PNG)) << file;
    return image;
}

// As at start: the splash opens, then the main window is made and shown over
// the same place. The splash stays in sight above it for its time.
TEST_F(AboutTest, TheSplashStaysAboveTheMainWindowThatOpensAfterIt) {
    wxWeakRef<CSplashScreenDlg> splash(new CSplashScreenDlg(nullptr));
    splash->Show();
    splash->Update();
    PumpFor(600ms);
    const wxRect rect = splash->GetScreenRect();
    const wxImage alone = Picture("splash_alone.png");
    ASSERT_TRUE(alone.IsOk());

    CMainFrame& frame = OpenFrame();
    frame.SetSize(wxDisplay(0u).GetClientArea());
    frame.Show();
    frame.Update();
    PumpFor(1500ms);
    ASSERT_TRUE(splash && splash->IsShowing());
    const wxImage over = Picture("splash_over_main_window.png");
    ASSERT_TRUE(over.IsOk());
    EXPECT_GT(AlikeIn(alone, over, rect), 0.95) << "the main window covers the splash";
    splash->CloseSplash();
}

// A question that opens while the splash shows ends the splash first.
TEST_F(AboutTest, ADialogThatOpensWhileTheSplashShowsEndsIt) {
    wxWeakRef<CSplashScreenDlg> splash(new CSplashScreenDlg(nullptr));
    splash->Show();
    PumpFor(300ms);
    wxDialog question(nullptr, wxID_ANY, "A question at start");
    bool splashShownWithIt = true;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        splashShownWithIt = splash && splash->IsShowing() && splash->IsShown();
        question.EndModal(wxID_OK);
    });
    answer.StartOnce(300);
    question.ShowModal();
    EXPECT_FALSE(splashShownWithIt) << "the splash stood over the question";
    PumpUntil([&] { return !splash; }, 2s);
    EXPECT_FALSE(splash) << "the splash is gone";
}

}  // namespace
}  // namespace qr::test
