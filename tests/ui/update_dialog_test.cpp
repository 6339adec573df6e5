// The update dialog against a real HTTP server on 127.0.0.1: "checking..."
// while the answer is awaited, the texts of every result, the download
// address offered as a link only when it is a web address, the check box,
// and the frame's command that opens it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/command_ids.h"
#include "desktop_session.h"
#include "frame_test_fixture.h"
#include "link_text_reader.h"
#include "screen_capture.h"
#include "shared/loopback_http_server.h"
#include "update/update_check.h"
#include "update/update_dialog_texts.h"
#include "view_test_support.h"
#include "version.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// A download address with the characters a label could take for marks.
const std::string kReleaseUrl = "http://www.velmor-software.example/get_release.php?v=4.4&lang=en";

std::string CheckFile(const std::string& version, const std::string& url) {
    const auto dot = version.find('.');
    return "MAJOR_VERSION:" + version.substr(0, dot) + ";\nMINOR_VERSION:" + version.substr(dot + 1) +
           ";\nDOWNLOAD_URL:" + url + ";\n";
}

// Holds the server's answer until the test lets it go (at most 20 s).
class Gate {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 20s, [&] { return open_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

class UpdateDialogTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Straight to 127.0.0.1 whatever proxy the machine sets.
        noProxy_.emplace(EnvironmentChanges{{"http_proxy", std::nullopt}, {"HTTP_PROXY", std::nullopt},
                          {"all_proxy", std::nullopt}, {"ALL_PROXY", std::nullopt}});
        WriteSetting("WebHost", "127.0.0.1:" + std::to_string(server_.port()));
    }
    void TearDown() override {
        gate_.Open();
        FrameTest::TearDown();
        noProxy_.reset();
    }

    // The parts over the system's platform, or over platform when given.
    UpdateCheckDlgParts Parts(platform::Network* network = nullptr) {
        return {network != nullptr ? *network : system_->roles().network, settings_, *http_, "127.0.0.1:" + std::to_string(server_.port()), "http://product.example/page",
                [this](const std::string& url) { opened_.push_back(url); }};
    }
    // Pumps until the dialog has its answer, at most 20 s.
    static void AwaitAnswer(CUpdateCheckDlg& dialog) {
        ASSERT_TRUE(PumpUntil([&] { return dialog.HasAnswer(); }, 20s));
        PumpEvents();
    }
    static std::string Text(wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }
    // The label as one line: the dialog wraps it to its width.
    static std::string Label(wxStaticText* label) {
        std::string text = label->GetLabelText().utf8_string();
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }

    // Shows box modally as the user sees it, takes a picture once it is on
    // screen and presses its OK button (or, should it never appear, answers
    // it after 20 s). The box's own result.
    static int ShowAndPressOk(wxMessageDialog& box, const std::string& picture) {
        struct Presser {
            wxMessageDialog* box;
            std::string picture;
            int ticks = 0;
            int shownTicks = 0;
        } presser{&box, picture};
        const guint source = g_timeout_add(
            50,
            [](gpointer data) -> gboolean {
                auto* presser = static_cast<Presser*>(data);
                auto* widget = static_cast<GtkWidget*>(presser->box->GetHandle());
                const bool shown = widget != nullptr && gtk_widget_get_mapped(widget);
                if (shown) ++presser->shownTicks;
                // Ten ticks once on screen, for the box to be drawn; 400 ticks in all at most.
                if (presser->shownTicks < 10 && ++presser->ticks < 400) return TRUE;
                if (shown) CaptureScreen(presser->picture);
                if (widget != nullptr) gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
                return FALSE;
            },
            &presser);
        const int result = box.ShowModal();
        if (GSource* pending = g_main_context_find_source_by_id(nullptr, source)) g_source_destroy(pending);
        return result;
    }

    // What xprop tells of the window hints of the window titled title.
    static std::string WindowHints(const std::string& title) {
        wxString display;
        if (!wxGetEnv("DISPLAY", &display)) return {};
        const std::string command =
            "timeout 10 xprop -display '" + display.utf8_string() + "' -name '" + title + "' WM_HINTS";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return {};
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        pclose(pipe);
        return output;
    }

    std::string body_ = CheckFile("4.4", kReleaseUrl);
    bool held_ = false;
    Gate gate_;
    LoopbackHttpServer server_{[this](const std::string&) {
        if (held_) gate_.Wait();
        return ScriptedReply{HttpAnswer(200, "OK", body_)};
    }};
    std::vector<std::string> opened_;
    std::optional<ScopedEnvironment> noProxy_;
};

TEST_F(UpdateDialogTest, ShowsCheckingUntilTheAnswerThenTheNewVersion) {
    held_ = true;
    CUpdateCheckDlg dialog(nullptr, Parts(), true);
    dialog.Show();
    ASSERT_TRUE(server_.waitForRequests(1, 20s));
    PumpEvents();
    EXPECT_FALSE(dialog.HasAnswer());
    EXPECT_EQ(Label(dialog.GetStatusLabel()), kCheckingText);
    EXPECT_EQ(Text(dialog.GetLocalVersionEdit()), QR_VERSION_TEXT);
    EXPECT_EQ(dialog.GetLink()->GetURL(), "http://product.example/page");

    gate_.Open();
    ASSERT_NO_FATAL_FAILURE(AwaitAnswer(dialog));
    EXPECT_EQ(Text(dialog.GetLocalVersionEdit()), QR_VERSION_TEXT);
    EXPECT_EQ(Text(dialog.GetWebVersionEdit()), "4.4");
    EXPECT_EQ(Label(dialog.GetStatusLabel()), kNewVersionSentence);
    EXPECT_TRUE(dialog.GetLink()->IsShown());
    EXPECT_EQ(dialog.GetLink()->GetURL(), kReleaseUrl);
    EXPECT_EQ(dialog.GetLink()->GetLabel(), kReleaseUrl);
    // As written on screen: "_" and "&" are no mnemonic marks.
    EXPECT_EQ(ShownLinkText(*dialog.GetLink()), kReleaseUrl);
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("update_dialog_new_version.png"));

    // A click on the link opens the address it shows.
    wxHyperlinkEvent click(dialog.GetLink(), dialog.GetLink()->GetId(), dialog.GetLink()->GetURL());
    dialog.GetLink()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(opened_, std::vector<std::string>{kReleaseUrl});
    // The dialog's own check stores the time like any check that reached the server.
    EXPECT_TRUE(ReadDwordSetting(kLastCheckTimeSetting).has_value());
}

TEST_F(UpdateDialogTest, TheTextsOfTheOtherResults) {
    body_ = CheckFile(QR_VERSION_TEXT, "http://www.velmor-software.example/download.php");
    {
        CUpdateCheckDlg dialog(nullptr, Parts(), true);
        ASSERT_NO_FATAL_FAILURE(AwaitAnswer(dialog));
        EXPECT_EQ(Label(dialog.GetStatusLabel()), kUpToDateSentence);
        EXPECT_EQ(Text(dialog.GetWebVersionEdit()), QR_VERSION_TEXT);
    }
    // An address that is no web address is shown as text, never offered to the browser.
    body_ = CheckFile("5.0", "file:///etc/passwd");
    {
        CUpdateCheckDlg dialog(nullptr, Parts(), true);
        dialog.Show();
        ASSERT_NO_FATAL_FAILURE(AwaitAnswer(dialog));
        EXPECT_EQ(Label(dialog.GetStatusLabel()), kNewVersionSentence);
        EXPECT_FALSE(dialog.GetLink()->IsShown());
        EXPECT_TRUE(dialog.GetLinkText()->IsShown());
        EXPECT_EQ(Label(dialog.GetLinkText()), "file:///etc/passwd");
        wxHyperlinkEvent click(dialog.GetLink(), dialog.GetLink()->GetId(), dialog.GetLink()->GetURL());
        dialog.GetLink()->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(opened_.empty());
    }
    // A refused connection: the check could not be made, and says why.
    RefusingPort refusing;
    UpdateCheckDlgParts parts = Parts();
    parts.webHost = "127.0.0.1:" + std::to_string(refusing.port());
    CUpdateCheckDlg dialog(nullptr, std::move(parts), true);
    dialog.Show();
    ASSERT_NO_FATAL_FAILURE(AwaitAnswer(dialog));
    EXPECT_EQ(Text(dialog.GetWebVersionEdit()), "Unknown");
    EXPECT_EQ(Label(dialog.GetStatusLabel()),
              std::string(kCheckFailedSentence) +
                  "Error Sending HTTP Request /version/version_check_quietreaper.pvc - Error: 12029 - Reason: The "
                  "attempt to connect to the server failed.");
    EXPECT_EQ(Label(dialog.GetLinkText()), "None");
    EXPECT_FALSE(dialog.GetLink()->IsShown());
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("update_dialog_failed.png"));
}

TEST_F(UpdateDialogTest, ASilentServerIsReportedAsATimeOut) {
    LoopbackHttpServer silent([](const std::string&) { return ScriptedReply{"", true}; });
    UpdateCheckDlgParts parts = Parts();
    parts.webHost = "127.0.0.1:" + std::to_string(silent.port());
    CUpdateCheckDlg dialog(nullptr, std::move(parts), true);
    dialog.Show();
    ASSERT_TRUE(silent.waitForRequests(1, 20s));
    PumpEvents();
    EXPECT_EQ(Label(dialog.GetStatusLabel()), kCheckingText) << "the window answers while the server is silent";
    ASSERT_NO_FATAL_FAILURE(AwaitAnswer(dialog));
    EXPECT_NE(Label(dialog.GetStatusLabel()).find("Error: 12002 - Reason: The request has timed out."),
              std::string::npos)
        << Label(dialog.GetStatusLabel());
    EXPECT_FALSE(ReadDwordSetting(kLastCheckTimeSetting).has_value());
}

TEST_F(UpdateDialogTest, WithoutAConnectionTheUserIsToldAndTheDialogShowsWithoutACheck) {
    SteerablePlatform offline;
    offline.internetConnection = false;
    std::vector<std::string> messages;
    int boxResult = 0;
    answers_.other = [&](wxDialog& dialog) -> int {
        auto* box = dynamic_cast<wxMessageDialog*>(&dialog);
        EXPECT_NE(box, nullptr) << dialog.GetTitle().utf8_string();
        if (box == nullptr) return wxID_CANCEL;
        messages.push_back(box->GetMessage().utf8_string());
        boxResult = ShowAndPressOk(*box, "update_no_connection_message.png");
        return boxResult;
    };
    std::vector<bool> iconized;
    answers_.update = [&](CUpdateCheckDlg& dialog) {
        EXPECT_EQ(messages, std::vector<std::string>{kNoConnectionMessage}) << "the message comes first";
        dialog.Bind(wxEVT_ICONIZE, [&](wxIconizeEvent& event) {
            iconized.push_back(event.IsIconized());
            event.Skip();
        });
        dialog.Show();
        PumpFor(200ms);
        // The dialog is not minimised: neither the toolkit's state nor the
        // start state a window manager would carry out says so.
        EXPECT_TRUE(iconized.empty() || !iconized.front());
        EXPECT_FALSE(dialog.IsIconized());
        const std::string hints = WindowHints(dialog.GetTitle().utf8_string());
        EXPECT_NE(hints.find("WM_HINTS"), std::string::npos) << "the window is not found";
        EXPECT_EQ(hints.find("Initial state is Iconic"), std::string::npos) << hints;
        EXPECT_TRUE(dialog.HasAnswer()) << "no check under way";
        EXPECT_EQ(Text(dialog.GetLocalVersionEdit()), "");
        EXPECT_EQ(Text(dialog.GetWebVersionEdit()), "");
        EXPECT_EQ(Label(dialog.GetStatusLabel()), "");
        EXPECT_NO_FATAL_FAILURE(CaptureScreen("update_dialog_no_connection.png"));
        return wxID_CANCEL;
    };
    // Over the main window, as the frame opens it.
    CMainFrame& frame = OpenFrame();
    frame.Show();
    PumpEvents();
    CUpdateCheckDlg dialog(&frame, Parts(&offline), true);
    EXPECT_TRUE(dialog.LacksConnection());
    dialog.RunModal(answers_);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(boxResult, wxID_OK) << "the box has its OK button";
    EXPECT_TRUE(server_.requests().empty()) << "no request without a connection";
    EXPECT_FALSE(ReadDwordSetting(kLastCheckTimeSetting).has_value());
}

// Check for Update without a connection, under a window manager and with a
// notification area, as a user meets it: after the message's OK the dialog
// stands over the main window, which stays on screen and out of the tray,
// the OK button has the focus, and once the dialog is closed the main
// window takes input again.
TEST_F(UpdateDialogTest, WithoutAConnectionTheMainWindowStaysOnScreenAndTheDialogIsShownThenClosed) {
    WindowManager manager;
    NotificationArea area;
    if (!manager.installed() || !area.installed()) GTEST_SKIP() << "openbox or trayer is not installed";
    ASSERT_TRUE(manager.running()) << "openbox did not start";
    ASSERT_TRUE(area.running()) << "trayer did not take the notification area";

    SteerablePlatform offline;
    offline.internetConnection = false;
    CloseFrame();
    frame_ = new CMainFrame(
        FrameParts{platform::RolesOf(offline), settings_, state_, engine_, scan_, prompts_, answers_, database_, eventLog_, *http_}, false);
    CMainFrame& frame = *frame_;
    ASSERT_TRUE(frame.IsMinimizeToTray());
    frame.RestoreWindowPlacement(false);
    ASSERT_TRUE(PumpUntil([&] { return frame.IsShownOnScreen() && !frame.IsIconized(); }, 5s));
    PumpFor(300ms);

    answers_.other = [&](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(&dialog);
        EXPECT_NE(box, nullptr) << dialog.GetTitle().utf8_string();
        return box != nullptr ? ShowAndPressOk(*box, "update_no_connection_message_wm.png") : wxID_CANCEL;
    };
    struct Seen {
        bool dialogOnScreen = false, dialogIconized = true, frameShown = false, frameIconized = true,
             frameInTray = true, okHasFocus = false;
    } seen;
    int result = 0;
    answers_.update = [&](CUpdateCheckDlg& dialog) {
        // Looks once the dialog has stood on screen for a moment (at most
        // 10 s), then presses its OK button.
        wxTimer looker;
        int ticks = 0, shownTicks = 0;
        looker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const bool shown = dialog.IsShownOnScreen();
            if (shown) ++shownTicks;
            if (shownTicks < 10 && ++ticks < 200) return;
            looker.Stop();
            seen.dialogOnScreen = shown;
            seen.dialogIconized = dialog.IsIconized();
            seen.frameShown = frame.IsShownOnScreen();
            seen.frameIconized = frame.IsIconized();
            seen.frameInTray = frame.IsInTray();
            seen.okHasFocus = wxWindow::FindFocus() == dialog.GetOkButton();
            CaptureScreen("update_no_connection_dialog_wm.png");
            wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
            press.SetEventObject(dialog.GetOkButton());
            dialog.GetOkButton()->GetEventHandler()->ProcessEvent(press);
        });
        looker.Start(50);
        result = dialog.ShowModal();
        looker.Stop();
        return result;
    };
    frame.DispatchCommand(cmd::ID_CHECK);
    EXPECT_EQ(result, wxID_OK) << "closed by its OK button";
    EXPECT_TRUE(seen.dialogOnScreen);
    EXPECT_FALSE(seen.dialogIconized);
    EXPECT_TRUE(seen.frameShown);
    EXPECT_FALSE(seen.frameIconized);
    EXPECT_FALSE(seen.frameInTray);
    EXPECT_TRUE(seen.okHasFocus);
    PumpFor(300ms);
    EXPECT_TRUE(frame.IsShownOnScreen());
    EXPECT_FALSE(frame.IsInTray());
    EXPECT_TRUE(frame.IsEnabled()) << "the main window takes input again";
    EXPECT_TRUE(server_.requests().empty()) << "no request without a connection";
}

TEST_F(UpdateDialogTest, TheCheckBoxShowsTheSettingAndOkCarriesItOut) {
    ASSERT_EQ(settings_.WriteDword(kNoUpdateCheckSetting, 1, platform::ValueKind::Number).error, 0);
    CUpdateCheckDlg ticked(nullptr, Parts(), true);
    EXPECT_TRUE(ticked.GetNoCheckBox()->GetValue());
    EXPECT_FALSE(ticked.GetNoUpdateCheck()) << "the caller's value until OK";
    ticked.Accept();
    EXPECT_TRUE(ticked.GetNoUpdateCheck());

    ASSERT_EQ(settings_.WriteDword(kNoUpdateCheckSetting, 0, platform::ValueKind::Number).error, 0);
    CUpdateCheckDlg dialog(nullptr, Parts(), true);
    EXPECT_FALSE(dialog.GetNoCheckBox()->GetValue());
    dialog.GetNoCheckBox()->SetValue(true);
    EXPECT_FALSE(dialog.GetNoUpdateCheck()) << "closed without OK: the value stays";
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(dialog.GetOkButton());
    dialog.GetOkButton()->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(dialog.GetNoUpdateCheck());
}

TEST_F(UpdateDialogTest, TheCheckCommandOpensTheDialogAndStoresNothing) {
    CMainFrame& frame = OpenFrame();
    EXPECT_TRUE(State(cmd::ID_CHECK).enabled);
    int asked = 0;
    answers_.update = [&](CUpdateCheckDlg& dialog) {
        ++asked;
        AwaitAnswer(dialog);
        EXPECT_EQ(Text(dialog.GetWebVersionEdit()), "4.4");
        dialog.GetNoCheckBox()->SetValue(true);
        dialog.Accept();
        wxHyperlinkEvent click(dialog.GetLink(), dialog.GetLink()->GetId(), dialog.GetLink()->GetURL());
        dialog.GetLink()->GetEventHandler()->ProcessEvent(click);
        return wxID_OK;
    };
    frame.DispatchCommand(cmd::ID_CHECK);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(server_.requests().size(), 1u);
    EXPECT_FALSE(ReadDwordSetting(kNoUpdateCheckSetting).has_value()) << "the command stores no choice";
    // The link went through the frame's browser start.
    EXPECT_EQ(openedUrls_, std::vector<std::string>{kReleaseUrl});
}

}  // namespace
}  // namespace qr::test
