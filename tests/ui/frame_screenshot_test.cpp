// The whole main window with its view, drawn on the test X server and kept
// as an image among the test artefacts.
#include <chrono>

#include <wx/utils.h>

#include "app/app_state.h"
#include "app/system_description.h"
#include "app/command_ids.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "view/quietreaper_view.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

TEST_F(FrameTest, MainWindowScreenshot) {
    // The system described as start-up does, so the window shows what a user sees.
    DescribeSystem(system_->roles().facts, state_, [](const std::string&) {});
    OpenFrame(true);
    ASSERT_NE(frame_->GetViewLink(), nullptr);
    frame_->RestoreWindowPlacement(false);
    // The view's first refresh runs from a 50 ms timer: wait for it, at most 5 s.
    ASSERT_TRUE(PumpUntil([this] { return !frame_->GetViewLink()->SoonRefresh().Pending(); }, 5s));
    frame_->AddOutputLine("Killed by Sending Message WM_CLOSE", true);
    PumpFor(200ms);
    frame_->RunUpdatePass();
    frame_->Refresh();
    frame_->Update();
    PumpEvents();

    ASSERT_NO_FATAL_FAILURE(CaptureScreen("main_window.png"));
    CloseFrame();
}

}  // namespace
}  // namespace qr::test
