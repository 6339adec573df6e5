#include "engine/confirm_terminate_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/stattext.h>

#include "ui/confirm_dlg_parts.h"
#include "ui/dialog_answerer.h"
#include "ui/label_fit.h"

namespace qr {

namespace {

constexpr const char* kExplanation =
    "Process did not respond to the Standard Close Message and will, now, be closed unconditionally. "
    "The state of global data maintained by dynamic-link libraries (DLLs) may be compromised. "
    "Terminating a Process this way may cause Loss of Data and System Instability ";

}  // namespace

CConfirmTerminateDlg::CConfirmTerminateDlg(wxWindow* parent, std::int32_t processId, const std::string& name,
                                           const std::string& path)
    : wxDialog(parent, wxID_ANY, "Request of Confirmation for Killing Process") {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(299, 155));

    const AnswerButtons buttons = AddAnswerButtons(*this, 126);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    const ProcessFields fields = AddProcessFields(*this, 290, 115, processId, name, path);
    idEdit_ = fields.id;
    nameEdit_ = fields.name;
    pathEdit_ = fields.path;

    explanation_ = new wxStaticText(this, 1069, kExplanation, at(15, 65), size(275, 31), wxST_NO_AUTORESIZE);
    explanation_->SetForegroundColour(wxColour(0, 0, 255));
    explanation_->Wrap(size(275, 31).x);
    GrowLabelToText(*explanation_);

    confirmLine_ = new wxStaticText(this, 1068, "Please Confirm that You Want to Terminate this Process ", at(10, 105),
                                    size(280, 8), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    confirmLine_->SetForegroundColour(wxColour(255, 0, 0));
    confirmLine_->SetFont(confirmLine_->GetFont().Bold());
    // The bold line is taller than 8 dialog units in most fonts; keep it readable.
    GrowLabelToText(*confirmLine_);
    ok_->SetFocus();
}

int CConfirmTerminateDlg::RunModal(DialogAnswerer& answerer) { return answerer.Answer(*this); }

}  // namespace qr
