// The whole main window with its view, drawn on the test X server and kept
// as an image among the test artefacts.
#include <cstdlib>
#include <filesystem>

#include <wx/utils.h>

#include "app/app_state.h"
#include "app/system_description.h"
#include "app/command_ids.h"
#include "frame_test_fixture.h"
#include "view/quietreaper_view.h"

namespace qr::test {
namespace {

TEST_F(FrameTest, MainWindowScreenshot) {
    // The system described as start-up does, so the window shows what a user sees.
    DescribeSystem(*system_, state_, [](const std::string&) {});
    OpenFrame(true);
    ASSERT_NE(frame_->GetViewLink(), nullptr);
    frame_->RestoreWindowPlacement(false);
    // The view's first refresh runs from a 50 ms timer: wait for it, at most 5 s.
    for (int i = 0; i < 500 && frame_->GetViewLink()->IsFirstRefreshPending(); ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
    ASSERT_FALSE(frame_->GetViewLink()->IsFirstRefreshPending());
    frame_->AddOutputLine("Killed by Sending Message WM_CLOSE", true);
    for (int i = 0; i < 20; ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
    frame_->RunUpdatePass();
    frame_->Refresh();
    frame_->Update();
    PumpEvents();

    const std::filesystem::path folder = QR_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path image = folder / "main_window.png";
    std::filesystem::remove(image);
    wxString display;
    ASSERT_TRUE(wxGetEnv("DISPLAY", &display));
    const std::string command =
        "timeout 30 import -display '" + display.utf8_string() + "' -window root '" + image.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_GT(std::filesystem::file_size(image), 10000u);
    CloseFrame();
}

}  // namespace
}  // namespace qr::test
