#pragma once
// Who answers a modal dialog. The program's windows ask the user; tests hand
// in an answerer of their own, which sees the dialog as the user would,
// initialised and with its timers running, and returns the button's result.

#include <wx/dialog.h>

namespace qr {

class DialogAnswerer {
public:
    virtual ~DialogAnswerer() = default;
    // The dialog's result (wxID_OK, wxID_CANCEL, ...).
    virtual int Answer(wxDialog& dialog) = 0;
};

// The user, through the dialog shown modally.
class UserAnswers final : public DialogAnswerer {
public:
    int Answer(wxDialog& dialog) override { return dialog.ShowModal(); }
};

}  // namespace qr
