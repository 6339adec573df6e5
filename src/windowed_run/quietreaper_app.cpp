#include "windowed_run/quietreaper_app.h"

#include <wx/utils.h>

#include "app/app_state.h"
#include "data/database.h"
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
    SetDatabaseOutputTarget(frame_);
    // Database work shows the wait cursor (the calls nest, as the toolkit's do).
    SetBusyCursorHook([](bool busy) { busy ? wxBeginBusyCursor() : wxEndBusyCursor(); });
    frame_->RestoreWindowPlacement(parts_.state.startMinimized);
    frame_->Update();
    return true;
}

int CQuietreaperApp::OnExit() {
    SetDatabaseOutputTarget(nullptr);
    SetBusyCursorHook(nullptr);
    frame_ = nullptr;
    return wxApp::OnExit();
}

}  // namespace qr
