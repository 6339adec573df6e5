#pragma once
// A process list view in a frame of its own, over the real system with a
// steerable platform, refreshed once before each test.

#include <memory>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "app/app_state.h"
#include "engine/process_engine.h"
#include "view/quietreaper_view.h"
#include "view_test_support.h"

namespace qr::test {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedConfirm_ = App().confirmKills;
        savedIs64_ = App().osIs64Bit;
        engine_ = std::make_unique<ProcessEngine>(platform_);
        frame_ = new wxFrame(nullptr, wxID_ANY, "view test", wxDefaultPosition, wxSize(1100, 700));
        view_ = new CQuietreaperView(frame_, &output_, *engine_);
        view_->SetKillSettleMilliseconds(100);
        frame_->Show();
        view_->OnInitialUpdate();
        // The first refresh comes from a 50 ms timer: wait for it, at most 5 s.
        for (int i = 0; i < 500 && view_->IsFirstRefreshPending(); ++i) {
            Pump();
            wxMilliSleep(10);
        }
        ASSERT_FALSE(view_->IsFirstRefreshPending());
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        Pump();
        App().confirmKills = savedConfirm_;
        App().osIs64Bit = savedIs64_;
    }

    wxListCtrl& List() { return *view_->GetProcessList(); }

    // Sends a command to the view as the frame forwards it.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        view_->GetEventHandler()->ProcessEvent(event);
    }
    bool Enabled(int id) {
        wxUpdateUIEvent event(id);
        view_->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }

    SteerablePlatform platform_;
    std::unique_ptr<ProcessEngine> engine_;
    RecordingOutput output_;
    wxFrame* frame_ = nullptr;
    CQuietreaperView* view_ = nullptr;
    bool savedConfirm_ = true;
    bool savedIs64_ = false;
};

}  // namespace qr::test
