#pragma once
// The search field above the process list: every change of its text is
// handed on at once, so the list follows each keystroke; Escape empties
// it. A plain text box with a hint: the same native control on every
// system.

#include <functional>
#include <string>

#include <wx/textctrl.h>

namespace qr {

class ProcessFilterField : public wxTextCtrl {
public:
    using Changed = std::function<void(const std::string& text)>;
    ProcessFilterField(wxWindow* parent, wxWindowID id, Changed changed);

    std::string Text() const;
    // Empties the field (and tells, when it held a text).
    void ClearFilter();

private:
    void OnCharHook(wxKeyEvent& event);

    Changed changed_;
};

}  // namespace qr
