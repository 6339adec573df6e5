#include "about/about_dlg.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "platform/network.h"
#include "ui/art.h"
#include "ui/dialog_answerer.h"
#include "ui/dialog_art.h"
#include "ui/label_fit.h"
#include "ui/wx_text.h"
#include "widgets/scrolling_credits.h"

namespace qr {

namespace {

constexpr const char* kTimerError = "Error Starting Scrolling Timer !!! ";

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, platform::Network& network, UrlOpener openUrl)
    : wxDialog(parent, wxID_ANY, "About Velmor Quietreaper"), openUrl_(std::move(openUrl)) {
    {
        wxBusyCursor wait;
        identity_ = MakeAboutIdentity(network.hostIdentity(std::chrono::milliseconds(kAboutResolveLimitMs)));
    }
    SetClientSize(ConvertDialogToPixels(wxSize(445, 330)));
    CreateLines();
    CreateCredits();
    GrowLabelsToText(*this);
}

void CAboutDlg::CreateLines() {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    auto* product = new wxStaticText(this, 1026, kAboutProductLine, at(14, 14), size(200, 8));
    product->SetFont(product->GetFont().Bold());
    new wxStaticText(this, 1035, kAboutCreditLine, at(25, 30), size(200, 8));
    new wxStaticText(this, wxID_ANY, "Login Name: ", at(15, 45));
    new wxStaticText(this, wxID_ANY, "Computer Name: ", at(15, 60));
    new wxStaticText(this, wxID_ANY, "TCP/IP Address: ", at(15, 75));
    login_ = new wxStaticText(this, 1027, ToWx(identity_.loginName), at(65, 45), size(145, 8));
    computer_ = new wxStaticText(this, 1028, ToWx(identity_.computerName), at(80, 60), size(130, 8));
    address_ = new wxStaticText(this, 1029, ToWx(identity_.address), at(80, 75), size(90, 8));
    new wxStaticText(this, wxID_ANY, "Velmor Quietreaper Credits and History:", at(15, 90), size(160, 8));

    struct Speed {
        int id, x, width;
        const char* label;
        int ms;
    };
    for (const Speed& speed : {Speed{1101, 240, 50, "Scroll Slow", kScrollSlowMs},
                               Speed{1102, 300, 60, "Scroll Medium", kScrollMediumMs},
                               Speed{1103, 370, 50, "Scroll Fast", kScrollFastMs}}) {
        auto* button = new wxButton(this, speed.id, speed.label, at(speed.x, 85), size(speed.width, 14));
        const int ms = speed.ms;
        button->Bind(wxEVT_BUTTON, [this, ms](wxCommandEvent&) { SetSpeed(ms); });
    }

    auto* ok = new wxButton(this, wxID_OK, "OK", at(355, 300), size(75, 22));
    ok->SetBitmap(OkButtonImage());
    ok->SetDefault();
    // The dialog opens with the focus on OK, whatever comes first on screen.
    ok->SetFocus();
    new wxStaticText(this, wxID_ANY, kBackgroundCreditLabel, at(50, 305));
    auto* link = new wxHyperlinkCtrl(this, 1085, kBackgroundCreditLink, kBackgroundCreditLink, at(180, 303));
    link->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) {
        if (openUrl_) openUrl_(FromWx(event.GetURL()));
    });
}

void CAboutDlg::CreateCredits() {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    credits_ = new CScrollingCredits(this, 1058, at(5, 105), size(420, 190), wxBORDER_SUNKEN, openUrl_);
    for (const CreditSpec& line : QuietreaperCredits()) {
        if (line.kind == 0)
            credits_->AddCreditGap(line.sizePoints);
        else
            credits_->AddCreditLine(line.kind, line.sizePoints, line.text, line.colour, line.face);
    }
    const wxBitmapBundle background = wxBitmapBundle::FromSVGFile(ArtPath("credits_background.svg"), wxSize(256, 256));
    credits_->SetBackground(background.IsOk() ? background.GetBitmap(wxSize(256, 256)) : wxBitmap(), false);
    credits_->SetSpeed(kScrollMediumMs);
    if (!credits_->StartCredits()) wxMessageBox(kTimerError, "Quietreaper", wxOK, this);
}

void CAboutDlg::SetSpeed(int millisecondsPerPixel) {
    if (!credits_->SetSpeed(millisecondsPerPixel)) wxMessageBox(kTimerError, "Quietreaper", wxOK, this);
}

wxButton* CAboutDlg::GetSpeedButton(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

int CAboutDlg::RunModal(DialogAnswerer& answerer) { return answerer.Answer(*this); }

}  // namespace qr
