#include "ui/confirm_dlg_parts.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/wx_text.h"
#include "ui/dialog_art.h"

namespace qr {

AnswerButtons AddAnswerButtons(wxDialog& dialog, int y) {
    AnswerButtons buttons;
    buttons.ok = new wxButton(&dialog, wxID_OK, "Confirm Terminating Process",
                              dialog.ConvertDialogToPixels(wxPoint(5, y)), dialog.ConvertDialogToPixels(wxSize(135, 22)));
    buttons.cancel = new wxButton(&dialog, wxID_CANCEL, "Cancel", dialog.ConvertDialogToPixels(wxPoint(145, y)),
                                  dialog.ConvertDialogToPixels(wxSize(75, 22)));
    buttons.ok->SetBitmap(OkButtonImage());
    buttons.cancel->SetBitmap(CancelButtonImage());
    buttons.ok->SetDefault();
    return buttons;
}

ProcessFields AddProcessFields(wxDialog& dialog, int groupWidth, int groupHeight, std::int32_t processId,
                               const std::string& name, const std::string& path) {
    auto at = [&dialog](int x, int y) { return dialog.ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [&dialog](int w, int h) { return dialog.ConvertDialogToPixels(wxSize(w, h)); };
    new wxStaticBox(&dialog, 1018, " Terminate Process ", at(5, 5), size(groupWidth, groupHeight));
    new wxStaticText(&dialog, wxID_ANY, "Process Id: ", at(12, 18));
    new wxStaticText(&dialog, wxID_ANY, "Process Name:", at(12, 32));
    new wxStaticText(&dialog, wxID_ANY, "Process Path: ", at(12, 46));
    ProcessFields fields;
    fields.id = new wxTextCtrl(&dialog, 1019, wxString::Format("%d", processId), at(65, 16), size(40, 12),
                               wxTE_READONLY);
    fields.name = new wxTextCtrl(&dialog, 1020, ToWx(name), at(65, 30), size(180, 12), wxTE_READONLY);
    fields.path = new wxTextCtrl(&dialog, 1021, ToWx(path), at(65, 44), size(180, 12), wxTE_READONLY);
    return fields;
}

}  // namespace qr
