#include "engine/confirm_terminate_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "frame/wx_text.h"
#include "view/dialog_art.h"

namespace qr {

std::function<int(CConfirmTerminateDlg&)> CConfirmTerminateDlg::testAnswer;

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

    ok_ = new wxButton(this, wxID_OK, "Confirm Terminating Process", at(5, 126), size(135, 22));
    cancel_ = new wxButton(this, wxID_CANCEL, "Cancel", at(145, 126), size(75, 22));
    ok_->SetBitmap(OkButtonImage());
    cancel_->SetBitmap(CancelButtonImage());
    ok_->SetDefault();
    new wxStaticBox(this, 1018, " Terminate Process ", at(5, 5), size(290, 115));
    new wxStaticText(this, wxID_ANY, "Process Id: ", at(12, 18));
    new wxStaticText(this, wxID_ANY, "Process Name:", at(12, 32));
    new wxStaticText(this, wxID_ANY, "Process Path: ", at(12, 46));
    idEdit_ = new wxTextCtrl(this, 1019, wxString::Format("%d", processId), at(65, 16), size(40, 12), wxTE_READONLY);
    nameEdit_ = new wxTextCtrl(this, 1020, ToWx(name), at(65, 30), size(180, 12), wxTE_READONLY);
    pathEdit_ = new wxTextCtrl(this, 1021, ToWx(path), at(65, 44), size(180, 12), wxTE_READONLY);

    explanation_ = new wxStaticText(this, 1069, kExplanation, at(15, 65), size(275, 31), wxST_NO_AUTORESIZE);
    explanation_->SetForegroundColour(wxColour(0, 0, 255));
    explanation_->Wrap(size(275, 31).x);

    confirmLine_ = new wxStaticText(this, 1068, "Please Confirm that You Want to Terminate this Process ", at(10, 105),
                                    size(280, 8), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    confirmLine_->SetForegroundColour(wxColour(255, 0, 0));
    confirmLine_->SetFont(confirmLine_->GetFont().Bold());
    // The bold line is taller than 8 dialog units in most fonts; keep it readable.
    confirmLine_->SetSize(confirmLine_->GetPosition().x, confirmLine_->GetPosition().y, size(280, 8).x,
                          std::max(size(280, 8).y, confirmLine_->GetBestSize().y));
    ok_->SetFocus();
}

int CConfirmTerminateDlg::RunModal() {
    if (testAnswer) return testAnswer(*this);
    return ShowModal();
}

}  // namespace qr
