#include "view/process_filter_field.h"

#include "ui/wx_text.h"

namespace qr {

ProcessFilterField::ProcessFilterField(wxWindow* parent, wxWindowID id, Changed changed)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER),
      changed_(std::move(changed)) {
    SetHint("Filter (Ctrl+F)");
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (changed_) changed_(Text());
    });
    Bind(wxEVT_CHAR_HOOK, &ProcessFilterField::OnCharHook, this);
}

std::string ProcessFilterField::Text() const { return FromWx(GetValue()); }

void ProcessFilterField::ClearFilter() {
    if (GetValue().empty()) return;
    // SetValue sends the text event, which tells.
    SetValue(wxEmptyString);
}

void ProcessFilterField::OnCharHook(wxKeyEvent& event) {
    // An empty field leaves Escape to the windows around it.
    if (event.GetKeyCode() == WXK_ESCAPE && !GetValue().empty()) {
        ClearFilter();
        return;
    }
    event.Skip();
}

}  // namespace qr
