// The two kill confirmation dialogs: their texts, colours, fonts and places,
// the blinking warning sign, and Escape or the close box as Cancel.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_terminate_dlg.h"
#include "engine/critical_process.h"
#include "report/reporting.h"
#include "engine/wx_kill_confirmation.h"
#include "platform/platform.h"
#include "test_answers.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

std::string Text(wxWindow* w) { return std::string(w->GetLabel().utf8_str()); }
std::string Value(wxTextCtrl* t) { return std::string(t->GetValue().utf8_str()); }
// A wrapped static's text as one line (wrapping turns spaces into breaks).
std::string Unwrapped(wxStaticText* t) {
    wxString text = t->GetLabelText();
    text.Replace("\n", " ");
    return std::string(text.utf8_str());
}

// The control stands where its dialog-unit position puts it.
void ExpectAt(wxWindow& dialog, wxWindow* control, int x, int y) {
    EXPECT_EQ(control->GetPosition(), dialog.ConvertDialogToPixels(wxPoint(x, y))) << Text(control);
}

TEST(ConfirmTerminateDlg, TextsColoursAndPlaces) {
    CConfirmTerminateDlg dialog(nullptr, -42, "stubborn tool", "/opt/a b/stubborn tool");
    EXPECT_EQ(Text(&dialog), "Request of Confirmation for Killing Process");
    EXPECT_EQ(dialog.GetClientSize(), dialog.ConvertDialogToPixels(wxSize(299, 155)));
    EXPECT_EQ(Value(dialog.IdEdit()), "-42");  // a signed id
    EXPECT_EQ(Value(dialog.NameEdit()), "stubborn tool");
    EXPECT_EQ(Value(dialog.PathEdit()), "/opt/a b/stubborn tool");
    EXPECT_EQ(Unwrapped(dialog.Explanation()),
              "Process did not respond to the Standard Close Message and will, now, be closed unconditionally. "
              "The state of global data maintained by dynamic-link libraries (DLLs) may be compromised. "
              "Terminating a Process this way may cause Loss of Data and System Instability ");
    EXPECT_EQ(dialog.Explanation()->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_EQ(Text(dialog.ConfirmLine()), "Please Confirm that You Want to Terminate this Process ");
    EXPECT_EQ(dialog.ConfirmLine()->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(dialog.ConfirmLine()->GetFont().GetNumericWeight(), 700);
    EXPECT_NE(dialog.Explanation()->GetFont().GetNumericWeight(), 700);
    EXPECT_EQ(Text(dialog.OkButton()), "Confirm Terminating Process");
    EXPECT_EQ(Text(dialog.CancelButton()), "Cancel");
    EXPECT_TRUE(dialog.OkButton()->GetBitmap().IsOk());
    EXPECT_TRUE(dialog.CancelButton()->GetBitmap().IsOk());
    ExpectAt(dialog, dialog.OkButton(), 5, 126);
    ExpectAt(dialog, dialog.CancelButton(), 145, 126);
    ExpectAt(dialog, dialog.IdEdit(), 65, 16);
    ExpectAt(dialog, dialog.PathEdit(), 65, 44);
    ExpectAt(dialog, dialog.Explanation(), 15, 65);
    ExpectAt(dialog, dialog.ConfirmLine(), 10, 105);
}

TEST(ConfirmKillCritProcDlg, TextsOfACriticalProcessInAnyCase) {
    const auto owned = platform::CreateSystemPlatform();
    const platform::PlatformRoles system = owned->roles();
    const auto critical = system.facts.criticalProcesses();
    ASSERT_FALSE(critical.empty());
    // The listed name with its letters' case changed still finds its description.
    std::string name = critical.front().name;
    for (std::size_t i = 0; i < name.size(); i += 2) name[i] = static_cast<char>(std::toupper(name[i]));
    CConfirmKillCritProcDlg dialog(nullptr, 1, name, "/usr/lib/" + name, system.facts);

    EXPECT_EQ(Text(&dialog), "Request of Confirmation for Killing Critical Process");
    EXPECT_EQ(dialog.GetClientSize(), dialog.ConvertDialogToPixels(wxSize(350, 226)));
    EXPECT_EQ(Unwrapped(dialog.Description()), critical.front().description);
    EXPECT_EQ(Text(dialog.WarningTitle()), "Warning !!! You Request to Kill a Critical Windows Application ....");
    EXPECT_EQ(Unwrapped(dialog.WarningText()),
              name + " is a Critical Windows Process !!! Terminating this Process may cause Loss of Data, "
                     "System Instability, Computer Shutdown or Reboot !!! ");
    EXPECT_EQ(Text(dialog.ConfirmLine()), "Please Confirm that You Want to Kill this Process ");
    for (wxStaticText* red : {dialog.WarningTitle(), dialog.ConfirmLine()}) {
        EXPECT_EQ(red->GetForegroundColour(), wxColour(255, 0, 0));
        EXPECT_EQ(red->GetFont().GetNumericWeight(), 700);
    }
    EXPECT_EQ(Value(dialog.NameEdit()), name);
    ExpectAt(dialog, dialog.WarningTitle(), 15, 63);
    ExpectAt(dialog, dialog.Description(), 15, 80);
    ExpectAt(dialog, dialog.WarningText(), 15, 135);
    ExpectAt(dialog, dialog.ConfirmLine(), 35, 173);
    ExpectAt(dialog, dialog.LeftSign(), 6, 170);
    ExpectAt(dialog, dialog.RightSign(), 320, 170);
    EXPECT_TRUE(dialog.LeftSign()->GetLabel().empty());
    EXPECT_TRUE(dialog.IsBlinking());
}

TEST(ConfirmKillCritProcDlg, WarningSignCyclesFourFramesOnBothSides) {
    const auto system = platform::CreateSystemPlatform();
    CConfirmKillCritProcDlg dialog(nullptr, 1, "systemd", "/sbin/init", system->roles().facts);
    auto pixels = [](wxBitmapButton* b) {
        const wxImage image = b->GetBitmap().ConvertToImage();
        return std::string(reinterpret_cast<const char*>(image.GetData()),
                           static_cast<std::size_t>(image.GetWidth() * image.GetHeight() * 3));
    };
    std::vector<int> shown;
    std::vector<std::string> images;
    for (int step = 0; step < 5; ++step) {
        dialog.AdvanceWarningSign();
        shown.push_back(dialog.ShownFrame());
        images.push_back(pixels(dialog.LeftSign()));
        EXPECT_EQ(images.back(), pixels(dialog.RightSign())) << "step " << step;  // both sides at once
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_NE(images[0], images[1]);  // the frames differ, so the sign visibly blinks
    EXPECT_NE(images[1], images[2]);
    EXPECT_EQ(images[0], images[4]);
}

// Runs the dialog modally and, from a timer inside its loop, does what the
// user does; gives up (Cancel through the button) after 5 s.
template <typename Dialog>
int RunWithUserAction(Dialog& dialog, std::function<bool(Dialog&)> act) {
    wxTimer timer;
    int attempts = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog.IsModal()) return;
        if (act(dialog)) {
            timer.Stop();
        } else if (++attempts > 100) {
            timer.Stop();
            dialog.EndModal(wxID_ABORT);
        }
    });
    timer.Start(50);
    const int result = dialog.ShowModal();
    timer.Stop();
    return result;
}

TEST(ConfirmKillCritProcDlg, CloseBoxAndEscapeAreCancelAndStopTheBlinking) {
    {
        const auto system = platform::CreateSystemPlatform();
        CConfirmKillCritProcDlg dialog(nullptr, 1, "systemd", "/sbin/init", system->roles().facts);
        // Wait until the sign has blinked through all four frames, then close.
        const int result = RunWithUserAction<CConfirmKillCritProcDlg>(dialog, [](CConfirmKillCritProcDlg& d) {
            if (d.ShownFrame() != 3) return false;
            d.Close();
            return true;
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_FALSE(dialog.IsBlinking());
    }
    {
        const auto system = platform::CreateSystemPlatform();
        CConfirmKillCritProcDlg dialog(nullptr, 1, "systemd", "/sbin/init", system->roles().facts);
        const int result = RunWithUserAction<CConfirmKillCritProcDlg>(dialog, [](CConfirmKillCritProcDlg& d) {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&d);
            d.GetEventHandler()->ProcessEvent(escape);
            return true;
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_FALSE(dialog.IsBlinking());
    }
}

TEST(ConfirmTerminateDlg, OkAndEscapeAnswers) {
    CConfirmTerminateDlg ok(nullptr, 7, "x", "/x");
    EXPECT_EQ(RunWithUserAction<CConfirmTerminateDlg>(ok,
                                                      [](CConfirmTerminateDlg& d) {
                                                          wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                                                          click.SetEventObject(d.OkButton());
                                                          d.OkButton()->GetEventHandler()->ProcessEvent(click);
                                                          return true;
                                                      }),
              wxID_OK);
    CConfirmTerminateDlg escape(nullptr, 7, "x", "/x");
    EXPECT_EQ(RunWithUserAction<CConfirmTerminateDlg>(escape,
                                                      [](CConfirmTerminateDlg& d) {
                                                          wxKeyEvent key(wxEVT_CHAR_HOOK);
                                                          key.m_keyCode = WXK_ESCAPE;
                                                          key.SetEventObject(&d);
                                                          d.GetEventHandler()->ProcessEvent(key);
                                                          return true;
                                                      }),
              wxID_CANCEL);
}

TEST(WxKillConfirmation, ChoosesTheDialogByNameAndMapsTheAnswer) {
    const auto owned = platform::CreateSystemPlatform();
    const platform::PlatformRoles system = owned->roles();
    TestAnswers answers;
    WxKillConfirmation confirmation(system.facts, answers, nullptr);
    int terminateAsked = 0, criticalAsked = 0;
    answers.terminate = [&](CConfirmTerminateDlg&) {
        ++terminateAsked;
        return wxID_OK;
    };
    answers.critical = [&](CConfirmKillCritProcDlg& d) {
        ++criticalAsked;
        EXPECT_TRUE(d.IsBlinking());
        return wxID_CANCEL;
    };
    EXPECT_EQ(confirmation.ConfirmTerminate(5, "sleeper", "/bin/sleeper"), ConfirmResult::Ok);
    EXPECT_EQ(confirmation.ConfirmKillCritical(1, "systemd", "/sbin/init"), ConfirmResult::Cancel);
    EXPECT_EQ(terminateAsked, 1);
    EXPECT_EQ(criticalAsked, 1);
}

}  // namespace
}  // namespace qr::test
