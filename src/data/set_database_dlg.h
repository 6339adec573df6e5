#pragma once
// " Location/Creation of Quietreaper Database": shown at start-up when no
// database file is known. The user locates an existing file or creates the
// default one; OK stays disabled until one of them succeeded.
//
// WxUserPrompts makes the persistence code ask with this dialog and show its
// messages in message boxes. AskDatabaseLocationWithDialog is the dialog run
// alone.

#include <functional>
#include <optional>
#include <string>

#include <wx/dialog.h>

#include "data/user_prompts.h"

class wxButton;

namespace qr::platform {
class Platform;
}
class wxStaticText;

namespace qr {

class CSetDatabaseDlg : public wxDialog {
public:
    CSetDatabaseDlg(wxWindow* parent, platform::Platform& platform);

    int RunModal();
    // The path to use after OK.
    const std::string& ChosenPath() const { return chosenPath_; }
    bool HasDatabase() const { return haveDatabase_; }

    // "Locate Database" and "Create New Empty Database", as their clicks do.
    void Locate();
    void Create();

    // Tests answer instead of the user: the dialog result, and the file the
    // open-file dialog would return (nothing for its Cancel).
    static std::function<int(CSetDatabaseDlg&)> testAnswer;
    static std::function<std::optional<std::string>()> testPickFile;

    wxStaticText* StatusLine() const { return status_; }
    wxButton* OkButton() const { return ok_; }

private:
    std::optional<std::string> PickFile();

    platform::Platform& platform_;
    std::string chosenPath_;
    bool haveDatabase_ = false;
    wxStaticText* status_ = nullptr;
    wxButton* ok_ = nullptr;
};

// Runs the dialog over the main window; the chosen path on OK.
std::optional<std::string> AskDatabaseLocationWithDialog(platform::Platform& platform);

// Message boxes and the location dialog for the persistence code.
class WxUserPrompts : public UserPrompts {
public:
    explicit WxUserPrompts(platform::Platform& platform) : platform_(platform) {}
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> AskDatabaseLocation() override { return AskDatabaseLocationWithDialog(platform_); }

private:
    platform::Platform& platform_;
};

}  // namespace qr
