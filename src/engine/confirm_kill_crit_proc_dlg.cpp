#include "engine/confirm_kill_crit_proc_dlg.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/critical_process.h"
#include "frame/wx_text.h"
#include "view/dialog_art.h"

namespace qr {

std::function<int(CConfirmKillCritProcDlg&)> CConfirmKillCritProcDlg::testAnswer;

CConfirmKillCritProcDlg::CConfirmKillCritProcDlg(wxWindow* parent, std::int32_t processId, const std::string& name,
                                                 const std::string& path, platform::Platform& platform)
    : wxDialog(parent, wxID_ANY, "Request of Confirmation for Killing Critical Process"),
      blinkTimer_(this, kBlinkTimerId) {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    auto boldRed = [](wxStaticText* text) {
        text->SetForegroundColour(wxColour(255, 0, 0));
        text->SetFont(text->GetFont().Bold());
    };
    SetClientSize(size(350, 226));

    auto* ok = new wxButton(this, wxID_OK, "Confirm Terminating Process", at(5, 198), size(135, 22));
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel", at(145, 198), size(75, 22));
    ok->SetBitmap(OkButtonImage());
    cancel->SetBitmap(CancelButtonImage());
    ok->SetDefault();
    new wxStaticBox(this, 1018, " Terminate Process ", at(5, 5), size(340, 185));
    new wxStaticText(this, wxID_ANY, "Process Id: ", at(12, 18));
    new wxStaticText(this, wxID_ANY, "Process Name:", at(12, 32));
    new wxStaticText(this, wxID_ANY, "Process Path: ", at(12, 46));
    idEdit_ = new wxTextCtrl(this, 1019, wxString::Format("%d", processId), at(65, 16), size(40, 12), wxTE_READONLY);
    nameEdit_ = new wxTextCtrl(this, 1020, ToWx(name), at(65, 30), size(180, 12), wxTE_READONLY);
    pathEdit_ = new wxTextCtrl(this, 1021, ToWx(path), at(65, 44), size(180, 12), wxTE_READONLY);

    warningTitle_ = new wxStaticText(this, 1070, "Warning !!! You Request to Kill a Critical Windows Application ....",
                                     at(15, 63), size(325, 12), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    boldRed(warningTitle_);
    description_ = new wxStaticText(this, 1071, ToWx(CriticalProcessDescription(platform, name)),
                                    at(15, 80), size(320, 48), wxST_NO_AUTORESIZE);
    description_->Wrap(size(320, 48).x);
    const wxString warning = wxString::Format("%s is a Critical Windows Process !!! ", ToWx(name)) +
                             "Terminating this Process may cause Loss of Data, System Instability, "
                             "Computer Shutdown or Reboot !!! ";
    warningText_ = new wxStaticText(this, 1069, warning, at(15, 135), size(320, 31), wxST_NO_AUTORESIZE);
    warningText_->Wrap(size(320, 31).x);
    confirmLine_ = new wxStaticText(this, 1068, "Please Confirm that You Want to Kill this Process ", at(35, 173),
                                    size(280, 12), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    boldRed(confirmLine_);

    const wxBitmapBundle first = WarningSignFrame(0);
    leftSign_ = new wxBitmapButton(this, 1074, first, at(6, 170), size(24, 18), wxBORDER_NONE);
    rightSign_ = new wxBitmapButton(this, 1076, first, at(320, 170), size(24, 18), wxBORDER_NONE);

    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AdvanceWarningSign(); }, kBlinkTimerId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_OK); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(wxID_CANCEL); });
    ok->SetFocus();
    blinkTimer_.Start(kBlinkMilliseconds);
}

void CConfirmKillCritProcDlg::AdvanceWarningSign() {
    const wxBitmapBundle frame = WarningSignFrame(counter_);
    leftSign_->SetBitmap(frame);
    rightSign_->SetBitmap(frame);
    leftSign_->Refresh();
    rightSign_->Refresh();
    shownFrame_ = counter_;
    counter_ = (counter_ + 1) % 4;
}

void CConfirmKillCritProcDlg::Finish(int result) {
    blinkTimer_.Stop();
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

int CConfirmKillCritProcDlg::RunModal() {
    int result = testAnswer ? testAnswer(*this) : ShowModal();
    blinkTimer_.Stop();
    return result;
}

}  // namespace qr
