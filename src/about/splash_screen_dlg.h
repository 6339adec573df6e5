#pragma once
// The picture shown while the program starts: it closes itself once 8 whole
// seconds have passed since it opened, or at a click anywhere on it, or as
// soon as any modal dialog opens (a question must never stand under it).
// Until then it stays above the windows that open after it.

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

class wxStaticText;

namespace qr {

class CPictureBox;

inline constexpr int kSplashSeconds = 8;
inline constexpr int kSplashTimerMs = 200;

class CSplashScreenDlg : public wxDialog {
public:
    explicit CSplashScreenDlg(wxWindow* parent);
    ~CSplashScreenDlg() override;

    // Set from opening until it closes.
    bool IsShowing() const { return showing_; }
    void CloseSplash();

    CPictureBox* GetPicture() const { return picture_; }
    CPictureBox* GetLogo() const { return logo_; }
    wxStaticText* GetTitleLine() const { return title_; }

private:
    // Ends the splash when a modal dialog opens, before it is shown.
    class DialogWatch : public wxModalDialogHook {
    public:
        explicit DialogWatch(CSplashScreenDlg& splash) : splash_(splash) { Register(); }
        int Enter(wxDialog* dialog) override;

    private:
        CSplashScreenDlg& splash_;
    };

    void OnTimer(wxTimerEvent& event);
    void WatchClicks(wxWindow* window);

    CPictureBox* picture_ = nullptr;
    CPictureBox* logo_ = nullptr;
    wxStaticText* title_ = nullptr;
    wxTimer timer_;
    long openedSeconds_ = 0;
    bool showing_ = true;
    DialogWatch dialogWatch_{*this};
};

}  // namespace qr
