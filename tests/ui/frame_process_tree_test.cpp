// The View category's Process Tree button: it shows the tree in the view,
// is drawn pressed while the tree shows, and the choice is kept for the
// next start.
#include <chrono>

#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include "app/command_ids.h"
#include "frame_test_fixture.h"
#include "screen_capture.h"
#include "shown_ribbon_button.h"
#include "view/quietreaper_view.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

void ClickRibbon(CMainFrame& frame, int id) { ASSERT_TRUE(ClickRibbonButton(frame, id)) << id; }

TEST_F(FrameTest, TheProcessTreeButtonShowsTheTreePressedAndIsKeptForTheNextStart) {
    OpenFrame(true);
    frame_->Show();
    ASSERT_NE(frame_->GetViewLink(), nullptr);
    EXPECT_FALSE(frame_->GetViewLink()->IsProcessTree());
    EXPECT_FALSE(State(cmd::ID_PROCESS_TREE).checked);

    ClickRibbon(*frame_, cmd::ID_PROCESS_TREE);
    EXPECT_TRUE(frame_->GetViewLink()->IsProcessTree());
    EXPECT_TRUE(State(cmd::ID_PROCESS_TREE).checked);
    EXPECT_EQ(ReadDwordSetting("ProcessTree"), 1u);
    frame_->RunUpdatePass();
    frame_->GetRibbon().GetBar()->SetActivePage(2);  // View
    PumpFor(300ms);
    CaptureScreen("ribbon_view_process_tree.png");

    OpenFrame(true);
    ASSERT_NE(frame_->GetViewLink(), nullptr);
    EXPECT_TRUE(frame_->GetViewLink()->IsProcessTree()) << "the next start shows the tree";
    ClickRibbon(*frame_, cmd::ID_PROCESS_TREE);
    EXPECT_FALSE(frame_->GetViewLink()->IsProcessTree());
    EXPECT_EQ(ReadDwordSetting("ProcessTree"), 0u);
}

}  // namespace
}  // namespace qr::test
