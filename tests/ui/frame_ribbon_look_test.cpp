// How the ribbon's buttons look: a disabled label greys on every look, and
// a button whose dialog has closed is neither left lit nor left with its
// tooltip.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include "app/command_ids.h"
#include "frame/app_look.h"
#include "frame_test_fixture.h"
#include "shown_ribbon_button.h"
#include "loopback_http_server.h"

namespace qr::test {
namespace {

using namespace cmd;

int Distance(const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue());
}

TEST_F(FrameTest, DisabledButtonLabelsAreGreyOnEveryLook) {
    CMainFrame& frame = OpenFrame();
    for (int look = kFirstLookId; look <= kLastLookId; ++look) {
        frame.ApplyApplicationLook(look);
        wxRibbonArtProvider* art = frame.GetRibbon().GetBar()->GetArtProvider();
        const wxColour label = art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
        const wxColour disabled = art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR);
        EXPECT_GT(Distance(label, disabled), 60) << "look " << look;
    }
}

TEST_F(FrameTest, AButtonIsNotLeftLitOrTippedOnceItsDialogCloses) {
    CMainFrame& frame = OpenFrame();
    frame.Show();
    PumpEvents();
    wxRibbonButtonBar* bar = ShownRibbonButtonBar(frame, ID_CHECK);
    ASSERT_NE(bar, nullptr);
    // The pointer over the button, as the user clicks it.
    const wxRect button = bar->GetItemRect(ID_CHECK);
    wxMouseEvent over(wxEVT_MOTION);
    over.SetPosition(button.GetPosition() + wxPoint(button.width / 2, button.height / 2));
    over.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(over);
    ASSERT_NE(bar->GetHoveredItem(), nullptr) << "the bar saw the pointer";
    bar->SetToolTip("Check for Update");

    bool tipDuringCommand = true;
    answers_.update = [&](CUpdateCheckDlg&) {
        tipDuringCommand = bar->GetToolTip() != nullptr;
        return wxID_CANCEL;
    };
    RefusingPort refusing;
    WriteSetting("WebHost", "127.0.0.1:" + std::to_string(refusing.port()));
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, ID_CHECK, bar);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(tipDuringCommand) << "no tooltip stays on screen while the command runs";
    EXPECT_EQ(bar->GetHoveredItem(), nullptr);
    EXPECT_EQ(bar->GetActiveItem(), nullptr);
}

}  // namespace
}  // namespace qr::test
