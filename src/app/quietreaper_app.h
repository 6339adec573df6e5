#pragma once
// The application object of the windowed run. The command line, the
// database, the start event and the system description are settled before
// it starts (see command_line_run.h); it creates the main frame with its
// view, shows it where it was left (or in the notification area) and, when
// the frame has closed, lets the caller write the end event.

#include <wx/app.h>

namespace qr {

class CMainFrame;

inline constexpr const char* kAppUserModelId = "Velmor.Quietreaper.4_3";

class CQuietreaperApp : public wxApp {
public:
    CQuietreaperApp();

    bool OnInit() override;
    int OnExit() override;

    CMainFrame* GetMainFrame() const { return frame_; }

private:
    CMainFrame* frame_ = nullptr;
};

}  // namespace qr
