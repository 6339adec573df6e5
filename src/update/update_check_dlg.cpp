#include "update/update_check_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/network.h"
#include "settings/settings_store.h"
#include "ui/dialog_answerer.h"
#include "ui/dialog_art.h"
#include "ui/label_fit.h"
#include "ui/link_text.h"
#include "ui/wx_text.h"
#include "update/update_check_runner.h"

namespace qr {

CUpdateCheckDlg::CUpdateCheckDlg(wxWindow* parent, UpdateCheckDlgParts parts, bool checkNow)
    : wxDialog(parent, wxID_ANY, "Check for Quietreaper on Velmor Web Site"),
      parts_(std::move(parts)),
      check_(parts_.settings, parts_.http, parts_.webHost) {
    CreateControls();
    std::uint32_t off = 0;
    // Not stored: checks are on.
    static_cast<void>(parts_.settings.ReadDword(kNoUpdateCheckSetting, off));
    noCheckBox_->SetValue(off != 0);
    lacksConnection_ = checkNow && !parts_.network.hasInternetConnection(parts_.webHost);
    if (lacksConnection_) {
        ShowTexts(NoConnectionDialogTexts(parts_.productPage));
    } else if (checkNow && check_.Begin(true)) {
        ShowTexts(CheckingDialogTexts(check_.localMajor(), check_.localMinor(), parts_.productPage));
        // The answer is handed to the window's thread; a dialog closed before
        // it comes takes the pending call with it.
        runner_ = std::make_unique<UpdateCheckRunner>(check_, [this] { CallAfter(&CUpdateCheckDlg::OnAnswer); });
    } else {
        ShowTexts(MakeUpdateDialogTexts(check_));
    }
}

CUpdateCheckDlg::~CUpdateCheckDlg() = default;

void CUpdateCheckDlg::CreateControls() {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(250, 160));

    new wxStaticBox(this, 1059, " Update Informations ", at(5, 5), size(240, 120));
    new wxStaticText(this, wxID_ANY, "Local Quietreaper Version:", at(12, 25), size(101, 8));
    localVersion_ = new wxTextCtrl(this, 1062, "", at(120, 22), size(40, 14), wxTE_READONLY);
    new wxStaticText(this, wxID_ANY, "Latest Quietreaper Version on Web: ", at(12, 45), size(136, 8));
    webVersion_ = new wxTextCtrl(this, 1022, "", at(150, 42), size(40, 14), wxTE_READONLY);
    status_ = new wxStaticText(this, 1023, "", at(15, 66), size(225, 30), wxST_NO_AUTORESIZE);
    const wxString productPage = ToWx(parts_.productPage);
    link_ = new wxHyperlinkCtrl(this, 1024, productPage, productPage, at(11, 105), size(230, 14),
                                wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU);
    SetLinkText(*link_, productPage);
    linkText_ = new wxStaticText(this, wxID_ANY, "", at(11, 107), size(230, 10), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    linkText_->Hide();
    noCheckBox_ = new wxCheckBox(this, 1025, "Do Not Check for Update in the Future", at(105, 140), size(140, 10));
    ok_ = new wxButton(this, wxID_OK, "OK", at(5, 132), size(75, 22));
    ok_->SetBitmap(OkButtonImage());
    ok_->SetDefault();
    // The dialog opens with the focus on OK, not in the read-only version
    // box that comes first on screen.
    ok_->SetFocus();

    // The browser gets only the address the dialog shows, never a target of its own.
    link_->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) {
        if (parts_.openUrl && texts_.linkIsWebLink) parts_.openUrl(texts_.link);
    });
    ok_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); });
    GrowLabelsToText(*this);
}

void CUpdateCheckDlg::ShowTexts(const UpdateDialogTexts& texts) {
    texts_ = texts;
    localVersion_->ChangeValue(ToWx(texts.localVersion));
    webVersion_->ChangeValue(ToWx(texts.webVersion));
    status_->SetLabelText(ToWx(texts.statusSentence));
    status_->Wrap(status_->GetSize().x);
    // Outside input that is no http or https address is shown, not offered.
    link_->Show(texts.linkIsWebLink);
    linkText_->Show(!texts.linkIsWebLink);
    if (texts.linkIsWebLink) {
        SetLinkText(*link_, ToWx(texts.link));
        link_->SetURL(ToWx(texts.link));
    } else {
        linkText_->SetLabelText(ToWx(texts.link));
    }
}

void CUpdateCheckDlg::OnAnswer() {
    runner_.reset();
    check_.Finish();
    ShowTexts(MakeUpdateDialogTexts(check_));
}

void CUpdateCheckDlg::Accept() {
    noUpdateCheck_ = noCheckBox_->GetValue();
    if (IsModal()) EndModal(wxID_OK);
}

int CUpdateCheckDlg::RunModal(DialogAnswerer& answerer) {
    if (lacksConnection_) {
        // Asked over the dialog's own parent: the dialog is not on screen yet.
        wxMessageDialog box(GetParent(), kNoConnectionMessage, "Velmor Quietreaper", wxOK | wxICON_EXCLAMATION);
        answerer.Answer(box);
        // Shown as it is, with its fields empty, until the user closes it: a
        // minimised modal dialog took the main window down with it under a
        // window manager and left it without input once restored.
    }
    return answerer.Answer(*this);
}

}  // namespace qr
