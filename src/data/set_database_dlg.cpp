#include "data/set_database_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "settings/settings_store.h"
#include "data/database_location.h"
#include "platform/platform.h"
#include "ui/dialog_art.h"
#include "ui/label_fit.h"

namespace qr {

namespace {

constexpr const char* kExplanation =
    "Velmor Quietreaper is not able to locate its database (Quietreaper.sp3). \n\nYou can : \n"
    "    Locate the Existing Database \n    Create New Empty Database";

}  // namespace

CSetDatabaseDlg::CSetDatabaseDlg(wxWindow* parent, const DataRoles& platform, UserPrompts& messages,
                                 DatabaseFilePicker& picker)
    : wxDialog(parent, wxID_ANY, " Location/Creation of Quietreaper Database"),
      platform_(platform),
      messages_(messages),
      picker_(picker) {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(260, 170));

    new wxStaticBox(this, wxID_ANY, " Velmor Quietreaper Database ", at(5, 5), size(250, 135));
    new wxStaticText(this, wxID_ANY, kExplanation, at(12, 18), size(236, 56));
    auto* locate = new wxButton(this, kLocateId, "Locate Database", at(12, 80), size(110, 18));
    auto* create = new wxButton(this, kCreateId, "Create New Empty Database", at(130, 80), size(118, 18));
    locate->SetBitmap(OkButtonImage());
    create->SetBitmap(OkButtonImage());
    status_ = new wxStaticText(this, wxID_ANY, "", at(12, 106), size(236, 28), wxST_NO_AUTORESIZE);
    ok_ = new wxButton(this, wxID_OK, "Set Quietreaper Database", at(5, 146), size(120, 18));
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel", at(130, 146), size(75, 18));
    ok_->SetBitmap(OkButtonImage());
    cancel->SetBitmap(CancelButtonImage());
    ok_->Disable();
    GrowLabelsToText(*this);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Locate(); }, kLocateId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Create(); }, kCreateId);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(haveDatabase_); }, wxID_OK);
}

std::optional<std::string> UserPicksDatabaseFile::PickDatabaseFile(wxWindow* parent) {
    wxFileDialog dialog(parent, "Locate Database", "", "", "SQLite Files (.sq3)|*.sq3",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return std::string(dialog.GetPath().utf8_str());
}

void CSetDatabaseDlg::Locate() {
    const std::optional<std::string> picked = picker_.PickDatabaseFile(this);
    if (!picked || picked->empty()) return;  // the file dialog was cancelled
    chosenPath_ = *picked;
    if (const platform::Status stored =
            SettingsStore(platform_.settingsKey).WriteString(kDataPathValue, chosenPath_, platform::ValueKind::ExpandableText);
        SettingLossToTell(platform_.settingsKey, stored))
        messages_.ShowMessage(SettingNotStoredText(platform_.facts, kDataPathValue, stored), MessageIcon::Exclamation);
    status_->SetLabel(wxString::Format("Database Path: %s ", wxString::FromUTF8(chosenPath_)));
    OfferOk();
}

void CSetDatabaseDlg::Create() {
    DatabaseCreation creation;
    {
        wxBusyCursor wait;
        creation = CreateDatabase(platform_, chosenPath_);
    }
    for (const UserMessage& message : creation.notices.messages) messages_.ShowMessage(message.text, message.icon);
    if (!creation.status) return;  // the dialog stays as it was
    status_->SetLabel(
        wxString::Format("Velmor Quietreaper Database Created: %s ", wxString::FromUTF8(chosenPath_)));
    OfferOk();
}

void CSetDatabaseDlg::OfferOk() {
    haveDatabase_ = true;
    // With a database at hand, setting it is the next step: Enter takes it.
    ok_->Enable();
    ok_->SetDefault();
    ok_->SetFocus();
}

std::optional<std::string> AskDatabaseLocationWithDialog(wxWindow* parent, const DataRoles& platform,
                                                         UserPrompts& messages, DialogAnswerer& answerer,
                                                         DatabaseFilePicker& picker) {
    CSetDatabaseDlg dialog(parent, platform, messages, picker);
    if (answerer.Answer(dialog) != wxID_OK || !dialog.HasDatabase()) return std::nullopt;
    return dialog.ChosenPath();
}

std::optional<std::string> WxUserPrompts::AskDatabaseLocation() {
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return AskDatabaseLocationWithDialog(parent, platform_, *this, answerer_, picker_);
}

void WxUserPrompts::ShowMessage(const std::string& text, MessageIcon icon) {
    long style = wxOK | wxICON_INFORMATION;
    if (icon == MessageIcon::Exclamation) style = wxOK | wxICON_EXCLAMATION;
    if (icon == MessageIcon::Error) style = wxOK | wxICON_ERROR;
    wxMessageBox(wxString::FromUTF8(text), "Velmor Quietreaper", style);
}

}  // namespace qr
