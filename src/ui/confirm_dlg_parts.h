#pragma once
// What both kill questions show alike: the answer buttons with their images
// and the " Terminate Process " group with the process's id, name and path.
// Positions are in dialog units of the dialog given.

#include <cstdint>
#include <string>

class wxButton;
class wxDialog;
class wxTextCtrl;

namespace qr {

struct AnswerButtons {
    wxButton* ok = nullptr;      // "Confirm Terminating Process", the default
    wxButton* cancel = nullptr;  // "Cancel"
};

// Both buttons on one row at y.
AnswerButtons AddAnswerButtons(wxDialog& dialog, int y);

struct ProcessFields {
    wxTextCtrl* id = nullptr;    // 1019
    wxTextCtrl* name = nullptr;  // 1020
    wxTextCtrl* path = nullptr;  // 1021
};

// The group box (1018) of the given size at 5, 5, its three labels and the
// three read-only fields.
ProcessFields AddProcessFields(wxDialog& dialog, int groupWidth, int groupHeight, std::int32_t processId,
                               const std::string& name, const std::string& path);

}  // namespace qr
