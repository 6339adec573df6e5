// Settings the user changes in the main window that cannot be stored (the
// key file's folder is a regular file, which stops root too) are told in a
// message box naming the setting and the system's reason.
#include <cerrno>
#include <fstream>

#include "app/command_ids.h"
#include "frame_test_fixture.h"

namespace qr::test {
namespace {

TEST_F(FrameTest, ASettingThatCannotBeStoredIsTold) {
    OpenFrame();
    const std::filesystem::path keyFolder = folder_ / "Velmor" / "Velmor Quietreaper";
    std::filesystem::remove_all(keyFolder);
    std::ofstream(keyFolder) << "not a folder\n";
    const std::string reason = system_->roles().facts.errorText(ENOTDIR);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* setting;
    };
    const Case cases[] = {
        {"minimize to the taskbar", [this] { frame_->DispatchCommand(cmd::ID_MINIMIZE_TASKBAR); }, kMinimizeToTraySetting},
        {"hide the output pane", [this] { frame_->DispatchCommand(cmd::ID_HIDE_OUTPUT_PANE); }, kOutputPaneVisibleSetting},
        {"window placement", [this] { frame_->SaveWindowPlacement(); }, kPlacementSetting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts_.messages.clear();
        c.act();
        EXPECT_EQ(prompts_.messages,
                  std::vector<std::string>{"Unable to Save Setting \"" + std::string(c.setting) + "\" - Reason: " + reason});
    }
}

// Without a key (nothing installed) every setting is lost alike and by
// design: closing the window, or changing an option, asks nothing.
TEST_F(FrameTest, WithoutAKeySettingsAreLostWithoutAWord) {
    OpenFrame();
    std::filesystem::remove_all(folder_ / "Velmor");
    prompts_.messages.clear();
    frame_->DispatchCommand(cmd::ID_MINIMIZE_TASKBAR);
    frame_->DispatchCommand(cmd::ID_HIDE_OUTPUT_PANE);
    frame_->SaveWindowPlacement();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
}

}  // namespace
}  // namespace qr::test
