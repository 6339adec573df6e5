#pragma once
// The application object of the windowed run. The command line, the
// database, the start event and the system description are settled before
// it starts (see app/command_line_run.h); it creates the main frame with its
// view and shows it where it was left (or in the notification area).

#include <memory>

#include <wx/app.h>

#include "app/program_parts.h"

namespace qr {

class CMainFrame;
class ScheduledUpdateCheck;
class StopRequestCloser;

inline constexpr const char* kAppUserModelId = "Velmor.Quietreaper.4_3";

class CQuietreaperApp : public wxApp {
public:
    explicit CQuietreaperApp(FrameParts parts);
    ~CQuietreaperApp() override;

    bool OnInit() override;
    int OnExit() override;

    CMainFrame* GetMainFrame() const { return frame_; }

private:
    // The weekly check at start, beside the window; a newer release opens
    // the update dialog, whose box is stored as "NoUpdateCheck".
    void StartScheduledUpdateCheck();

    FrameParts parts_;
    std::unique_ptr<ScheduledUpdateCheck> updateCheck_;
    std::unique_ptr<StopRequestCloser> stopCloser_;
    CMainFrame* frame_ = nullptr;
};

}  // namespace qr
