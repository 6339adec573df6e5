#pragma once
// The update dialog: the local and the published version, a sentence on
// the result, the download link and the box that switches the start-up
// check off. Its own check runs beside the window, which shows
// "checking..." until the answer comes.

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "update/update_check.h"
#include "update/update_dialog_texts.h"

namespace qr::platform {
class Network;
}

class wxButton;
class wxCheckBox;
class wxHyperlinkCtrl;
class wxStaticText;
class wxTextCtrl;

namespace qr {

class DialogAnswerer;
class UpdateCheckRunner;

struct UpdateCheckDlgParts {
    platform::Network& network;
    SettingsStore& settings;
    platform::HttpClient& http;
    std::string webHost;
    // The product page, which the link shows until the answer gives the download address.
    std::string productPage;
    // Opens a web page (the frame's browser start, which reports failures).
    std::function<void(const std::string& url)> openUrl;
};

class CUpdateCheckDlg : public wxDialog {
public:
    // checkNow: make a forced check as the dialog opens, when the system
    // has an Internet connection.
    CUpdateCheckDlg(wxWindow* parent, UpdateCheckDlgParts parts, bool checkNow);
    ~CUpdateCheckDlg() override;

    // Without a connection, first tells the user so; the dialog then shows
    // without a check, its fields empty, until it is closed.
    int RunModal(DialogAnswerer& answerer);
    // What OK does: the check box's state becomes the dialog's result.
    void Accept();

    // The check box as it stood when OK closed the dialog; otherwise the
    // value the caller set.
    bool GetNoUpdateCheck() const { return noUpdateCheck_; }
    void SetNoUpdateCheck(bool value) { noUpdateCheck_ = value; }

    // True once the dialog's check has its answer (or was never made).
    bool HasAnswer() const { return runner_ == nullptr; }
    // A check was asked for, but the system has no Internet connection.
    bool LacksConnection() const { return lacksConnection_; }
    const UpdateDialogTexts& GetTexts() const { return texts_; }
    const CUpdateCheck& GetCheck() const { return check_; }

    wxTextCtrl* GetLocalVersionEdit() const { return localVersion_; }
    wxTextCtrl* GetWebVersionEdit() const { return webVersion_; }
    wxStaticText* GetStatusLabel() const { return status_; }
    wxHyperlinkCtrl* GetLink() const { return link_; }
    wxStaticText* GetLinkText() const { return linkText_; }
    wxCheckBox* GetNoCheckBox() const { return noCheckBox_; }
    wxButton* GetOkButton() const { return ok_; }

private:
    void CreateControls();
    void ShowTexts(const UpdateDialogTexts& texts);
    void OnAnswer();

    UpdateCheckDlgParts parts_;
    CUpdateCheck check_;
    std::unique_ptr<UpdateCheckRunner> runner_;
    UpdateDialogTexts texts_;
    bool noUpdateCheck_ = false;
    bool lacksConnection_ = false;

    wxButton* ok_ = nullptr;
    wxTextCtrl* localVersion_ = nullptr;
    wxTextCtrl* webVersion_ = nullptr;
    wxStaticText* status_ = nullptr;
    wxHyperlinkCtrl* link_ = nullptr;
    wxStaticText* linkText_ = nullptr;  // in the link's place for an address that is no web link
    wxCheckBox* noCheckBox_ = nullptr;
};

}  // namespace qr
