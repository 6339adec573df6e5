#include "engine/confirm_kill_crit_proc_dlg.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "ui/confirm_dlg_parts.h"
#include "ui/dialog_answerer.h"
#include "engine/critical_process.h"
#include "ui/wx_text.h"
#include "ui/dialog_art.h"

namespace qr {

CConfirmKillCritProcDlg::CConfirmKillCritProcDlg(wxWindow* parent, std::int32_t processId, const std::string& name,
                                                 const std::string& path, platform::SystemFacts& facts)
    : wxDialog(parent, wxID_ANY, "Request of Confirmation for Killing Critical Process"),
      blinkTimer_(this, kBlinkTimerId) {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    auto boldRed = [](wxStaticText* text) {
        text->SetForegroundColour(wxColour(255, 0, 0));
        text->SetFont(text->GetFont().Bold());
    };
    SetClientSize(size(350, 226));

    wxButton* const ok = AddAnswerButtons(*this, 198).ok;
    const ProcessFields fields = AddProcessFields(*this, 340, 185, processId, name, path);
    idEdit_ = fields.id;
    nameEdit_ = fields.name;
    pathEdit_ = fields.path;

    warningTitle_ = new wxStaticText(this, 1070, "Warning !!! You Request to Kill a Critical Windows Application ....",
                                     at(15, 63), size(325, 12), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    boldRed(warningTitle_);
    description_ = new wxStaticText(this, 1071, ToWx(CriticalTargetDescription(facts, static_cast<std::uint32_t>(processId), name)),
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

int CConfirmKillCritProcDlg::RunModal(DialogAnswerer& answerer) {
    const int result = answerer.Answer(*this);
    blinkTimer_.Stop();
    return result;
}

}  // namespace qr
