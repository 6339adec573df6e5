#pragma once
// The one question before a process and every process it started are
// killed: the process at the root, how many the tree holds, OK or Cancel.

#include <cstdint>
#include <string>

#include <wx/dialog.h>

class wxButton;
class wxStaticText;

namespace qr {

class DialogAnswerer;

class CConfirmKillTreeDlg : public wxDialog {
public:
    CConfirmKillTreeDlg(wxWindow* parent, std::int32_t processId, const std::string& name, int count);

    // wxID_OK or wxID_CANCEL, as the answerer gave it.
    int RunModal(DialogAnswerer& answerer);

    wxStaticText* Question() const { return question_; }
    wxButton* OkButton() const { return ok_; }
    wxButton* CancelButton() const { return cancel_; }

private:
    wxStaticText* question_ = nullptr;
    wxButton* ok_ = nullptr;
    wxButton* cancel_ = nullptr;
};

}  // namespace qr
