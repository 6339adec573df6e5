#include "engine/confirm_kill_tree_dlg.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "engine/process_tree.h"
#include "ui/confirm_dlg_parts.h"
#include "ui/dialog_answerer.h"
#include "ui/wx_text.h"

namespace qr {

CConfirmKillTreeDlg::CConfirmKillTreeDlg(wxWindow* parent, std::int32_t processId, const std::string& name, int count)
    : wxDialog(parent, wxID_ANY, "Request of Confirmation for Killing Process Tree") {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(299, 75));
    question_ = new wxStaticText(this, wxID_ANY,
                                 ToWx(KillTreeQuestion(name, static_cast<std::uint32_t>(processId), count)),
                                 at(10, 12), size(280, 30), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    question_->SetForegroundColour(wxColour(255, 0, 0));
    question_->SetFont(question_->GetFont().Bold());
    question_->Wrap(size(280, 30).x);
    const AnswerButtons buttons = AddAnswerButtons(*this, 48);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ok_->SetFocus();
}

int CConfirmKillTreeDlg::RunModal(DialogAnswerer& answerer) { return answerer.Answer(*this); }

}  // namespace qr
