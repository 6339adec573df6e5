#pragma once
// The question before a process that ignored the close request is terminated
// unconditionally. It only asks: OK goes ahead, Cancel leaves the process.

#include <cstdint>
#include <string>

#include <wx/dialog.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

namespace qr {

class DialogAnswerer;

class CConfirmTerminateDlg : public wxDialog {
public:
    CConfirmTerminateDlg(wxWindow* parent, std::int32_t processId, const std::string& name, const std::string& path);

    // wxID_OK or wxID_CANCEL, as the answerer gave it.
    int RunModal(DialogAnswerer& answerer);

    wxTextCtrl* IdEdit() const { return idEdit_; }
    wxTextCtrl* NameEdit() const { return nameEdit_; }
    wxTextCtrl* PathEdit() const { return pathEdit_; }
    wxStaticText* Explanation() const { return explanation_; }   // 1069, blue
    wxStaticText* ConfirmLine() const { return confirmLine_; }   // 1068, bold red
    wxButton* OkButton() const { return ok_; }
    wxButton* CancelButton() const { return cancel_; }

private:
    wxTextCtrl* idEdit_ = nullptr;
    wxTextCtrl* nameEdit_ = nullptr;
    wxTextCtrl* pathEdit_ = nullptr;
    wxStaticText* explanation_ = nullptr;
    wxStaticText* confirmLine_ = nullptr;
    wxButton* ok_ = nullptr;
    wxButton* cancel_ = nullptr;
};

}  // namespace qr
