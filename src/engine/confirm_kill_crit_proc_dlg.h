#pragma once
// The stronger question before a critical system process is terminated: a
// red warning, what the process does, and a warning sign blinking on both
// sides. Escape and the close box count as Cancel.

#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

class wxBitmapButton;
class wxButton;
class wxStaticText;
class wxTextCtrl;

namespace qr {

class DialogAnswerer;

namespace platform {
class SystemFacts;
}

class CConfirmKillCritProcDlg : public wxDialog {
public:
    static constexpr int kBlinkTimerId = 300;
    static constexpr int kBlinkMilliseconds = 200;

    // The description comes from the platform's table of critical processes.
    CConfirmKillCritProcDlg(wxWindow* parent, std::int32_t processId, const std::string& name,
                            const std::string& path, platform::SystemFacts& facts);

    // wxID_OK or wxID_CANCEL, as the answerer gave it; the blinking stops.
    int RunModal(DialogAnswerer& answerer);

    // One step of the warning sign: the next frame on both sides at once.
    void AdvanceWarningSign();
    // The frame (0..3) the next step shows, and the one both sides show now.
    int NextFrame() const { return counter_; }
    int ShownFrame() const { return shownFrame_; }
    bool IsBlinking() const { return blinkTimer_.IsRunning(); }

    wxTextCtrl* IdEdit() const { return idEdit_; }
    wxTextCtrl* NameEdit() const { return nameEdit_; }
    wxTextCtrl* PathEdit() const { return pathEdit_; }
    wxStaticText* WarningTitle() const { return warningTitle_; }  // 1070, bold red
    wxStaticText* Description() const { return description_; }    // 1071
    wxStaticText* WarningText() const { return warningText_; }    // 1069
    wxStaticText* ConfirmLine() const { return confirmLine_; }    // 1068, bold red
    wxBitmapButton* LeftSign() const { return leftSign_; }
    wxBitmapButton* RightSign() const { return rightSign_; }

private:
    void Finish(int result);

    wxTimer blinkTimer_;
    int counter_ = 0;
    int shownFrame_ = -1;
    wxTextCtrl* idEdit_ = nullptr;
    wxTextCtrl* nameEdit_ = nullptr;
    wxTextCtrl* pathEdit_ = nullptr;
    wxStaticText* warningTitle_ = nullptr;
    wxStaticText* description_ = nullptr;
    wxStaticText* warningText_ = nullptr;
    wxStaticText* confirmLine_ = nullptr;
    wxBitmapButton* leftSign_ = nullptr;
    wxBitmapButton* rightSign_ = nullptr;
};

}  // namespace qr
