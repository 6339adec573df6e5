#include "about/splash_screen_dlg.h"

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include "about/credits_content.h"
#include "ui/art.h"
#include "ui/label_fit.h"
#include "widgets/picture_box.h"

namespace qr {

CSplashScreenDlg::CSplashScreenDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
               wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR),
      timer_(this) {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(375, 265));

    picture_ = new CPictureBox(this, 1007, at(5, 5), size(362, 205));
    picture_->LoadPicture(wxBitmapBundle::FromSVGFile(ArtPath("splash.svg"), size(362, 205)));
    title_ = new wxStaticText(this, 1008, kSplashTitleLine, at(5, 228), size(150, 8));
    title_->SetFont(title_->GetFont().Bold());
    new wxStaticText(this, 1009, kSplashCreditLine, at(40, 243), size(125, 8));
    new wxStaticText(this, 1010, kSplashThanksLine, at(172, 235), size(116, 8));
    logo_ = new CPictureBox(this, 1105, at(295, 225), size(75, 30), wxBORDER_SIMPLE);
    logo_->LoadPicture(wxBitmapBundle::FromSVGFile(ArtPath("velmor_logo.svg"), size(75, 30)));
    GrowLabelsToText(*this);
    CentreOnScreen();

    WatchClicks(this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseSplash(); });
    Bind(wxEVT_TIMER, &CSplashScreenDlg::OnTimer, this);
    openedSeconds_ = static_cast<long>(wxGetUTCTime());
    // Without the timer the splash stays until it is clicked.
    timer_.Start(kSplashTimerMs);
}

CSplashScreenDlg::~CSplashScreenDlg() { timer_.Stop(); }

void CSplashScreenDlg::WatchClicks(wxWindow* window) {
    window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { CloseSplash(); });
    for (wxWindow* child : window->GetChildren()) WatchClicks(child);
}

void CSplashScreenDlg::OnTimer(wxTimerEvent&) {
    if (static_cast<long>(wxGetUTCTime()) - openedSeconds_ >= kSplashSeconds) {
        CloseSplash();
        return;
    }
    // The main window opens after the splash and would cover it: the splash
    // is restacked above it at every tick of its time.
    if (IsShown()) Raise();
}

int CSplashScreenDlg::DialogWatch::Enter(wxDialog* dialog) {
    if (dialog != &splash_) splash_.CloseSplash();
    return wxID_NONE;  // the dialog goes on as usual
}

void CSplashScreenDlg::CloseSplash() {
    if (!showing_) return;
    timer_.Stop();
    showing_ = false;
    Hide();
    // Destroyed once the events on their way to it are done.
    Destroy();
}

}  // namespace qr
