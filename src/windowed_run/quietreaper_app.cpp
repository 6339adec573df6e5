#include "windowed_run/quietreaper_app.h"

#include <wx/utils.h>

#include "app/app_state.h"
#include "frame/main_frame.h"

namespace qr {

CQuietreaperApp::CQuietreaperApp(FrameParts parts) : parts_(parts) {
    // The toolkit keeps its own settings (the application look) under these names.
    SetVendorName("Velmor");
    SetAppName("Quietreaper");
    SetAppDisplayName("Quietreaper");
    SetClassName(kAppUserModelId);
}

bool CQuietreaperApp::OnInit() {
    // The program reads its own command line (app/command_line_run.cpp); the
    // toolkit's parser would refuse the process names and switches.
    frame_ = new CMainFrame(parts_);
    SetTopWindow(frame_);
    frame_->RestoreWindowPlacement(parts_.state.startMinimized);
    frame_->Update();
    return true;
}

int CQuietreaperApp::OnExit() {
    frame_ = nullptr;
    return wxApp::OnExit();
}

}  // namespace qr
