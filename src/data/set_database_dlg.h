#pragma once
// " Location/Creation of Quietreaper Database": shown at start-up when no
// database file is known. The user locates an existing file or creates the
// default one; OK stays disabled until one of them succeeded.
//
// WxUserPrompts makes the persistence code ask with this dialog and show its
// messages in message boxes; who answers the dialog and who picks the file
// are handed in (the user, or a test).

#include <optional>
#include <string>

#include <wx/dialog.h>

#include "data/database_location.h"
#include "data/user_prompts.h"
#include "ui/dialog_answerer.h"

class wxButton;
class wxStaticText;

namespace qr {


// Who picks the file for "Locate Database": the user through the file
// dialog, or a test. Nothing when the file dialog was cancelled.
class DatabaseFilePicker {
public:
    virtual ~DatabaseFilePicker() = default;
    virtual std::optional<std::string> PickDatabaseFile(wxWindow* parent) = 0;
};

// The user, through the file-open dialog.
class UserPicksDatabaseFile final : public DatabaseFilePicker {
public:
    std::optional<std::string> PickDatabaseFile(wxWindow* parent) override;
};

class CSetDatabaseDlg : public wxDialog {
public:
    static constexpr int kLocateId = 1085;
    static constexpr int kCreateId = 1086;

    // messages shows the outcome of "Create New Empty Database".
    CSetDatabaseDlg(wxWindow* parent, const DataRoles& platform, UserPrompts& messages,
                    DatabaseFilePicker& picker);

    // The path to use after OK.
    const std::string& ChosenPath() const { return chosenPath_; }
    bool HasDatabase() const { return haveDatabase_; }

    // "Locate Database" and "Create New Empty Database", as their clicks do.
    void Locate();
    void Create();

    wxStaticText* StatusLine() const { return status_; }
    wxButton* OkButton() const { return ok_; }

private:
    // A database was located or created: OK is enabled and takes the focus.
    void OfferOk();

    DataRoles platform_;
    UserPrompts& messages_;
    DatabaseFilePicker& picker_;
    std::string chosenPath_;
    bool haveDatabase_ = false;
    wxStaticText* status_ = nullptr;
    wxButton* ok_ = nullptr;
};

// Runs the dialog over parent through answerer; the chosen path on OK.
std::optional<std::string> AskDatabaseLocationWithDialog(wxWindow* parent, const DataRoles& platform,
                                                         UserPrompts& messages, DialogAnswerer& answerer,
                                                         DatabaseFilePicker& picker);

// Message boxes and the location dialog for the persistence code.
class WxUserPrompts : public UserPrompts {
public:
    WxUserPrompts(const DataRoles& platform, DialogAnswerer& answerer, DatabaseFilePicker& picker)
        : platform_(platform), answerer_(answerer), picker_(picker) {}
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> AskDatabaseLocation() override;

private:
    DataRoles platform_;
    DialogAnswerer& answerer_;
    DatabaseFilePicker& picker_;
};

}  // namespace qr
