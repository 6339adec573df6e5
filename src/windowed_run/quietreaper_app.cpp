#include "windowed_run/quietreaper_app.h"

#include <wx/utils.h>

#include "app/app_state.h"
#include "about/splash_screen_dlg.h"
#include "frame/main_frame.h"
#include "frame/web_pages.h"
#include "update/scheduled_update_check.h"
#include "windowed_run/stop_request_closer.h"

namespace qr {

CQuietreaperApp::CQuietreaperApp(FrameParts parts) : parts_(parts) {
    // The toolkit keeps its own settings (the application look) under these names.
    SetVendorName("Velmor");
    SetAppName("Quietreaper");
    SetAppDisplayName("Quietreaper");
    SetClassName(kAppUserModelId);
}

CQuietreaperApp::~CQuietreaperApp() = default;

bool CQuietreaperApp::OnInit() {
    // The program reads its own command line (app/command_line_run.cpp); the
    // toolkit's parser would refuse the process names and switches.
    // The splash stays on top while the window is made and closes itself.
    if (!parts_.state.noSplash) {
        auto* splash = new CSplashScreenDlg(nullptr);
        splash->Show();
        splash->Update();
    }
    frame_ = new CMainFrame(parts_);
    SetTopWindow(frame_);
    stopCloser_ = std::make_unique<StopRequestCloser>(parts_.platform.signals, *frame_);
    StartScheduledUpdateCheck();
    frame_->RestoreWindowPlacement(parts_.state.startMinimized);
    frame_->Update();
    return true;
}

void CQuietreaperApp::StartScheduledUpdateCheck() {
    updateCheck_ = std::make_unique<ScheduledUpdateCheck>(
        parts_.settings, parts_.platform.facts, parts_.http, MakerWebHost(parts_.settings),
        [this](std::function<void()> call) { CallAfter(std::move(call)); });
    updateCheck_->Start(
        [this] {
            if (frame_ == nullptr) return;
            const bool off = frame_->RunUpdateDialog();
            if (const platform::Status stored = updateCheck_->StoreNoUpdateCheck(off); !stored)
                frame_->TellIfNotStored(kNoUpdateCheckSetting, stored);
        },
        [this](const std::string& line) {
            if (frame_ != nullptr) frame_->AddOutputLine(line, false);
        });
}

int CQuietreaperApp::OnExit() {
    // Cancels a check still waiting for the server before the toolkit ends.
    updateCheck_.reset();
    stopCloser_.reset();
    frame_ = nullptr;
    return wxApp::OnExit();
}

}  // namespace qr
