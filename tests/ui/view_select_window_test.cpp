// Select Window from the view: a click on a helper's top-level window
// selects that window's process, Escape gives up, and a process the filter
// hides is shown once picked. The click goes through the toolkit's input
// simulator, as a person's would.
#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "view/process_filter_field.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

// A helper with a top-level window at 10,10, at least 200 by 100.
#ifdef _WIN32
constexpr const char* kWindowHelper = "qr_helper_window";
#else
constexpr const char* kWindowHelper = "qr_helper_x11_window";
#endif

using ViewSelectWindowTest = ViewTest;

TEST_F(ViewSelectWindowTest, SelectWindowSelectsTheProcessOfTheWindowClickedAndEscapeCancels) {
    // The helper's window stands at 10,10 (200 by 100); the view's frame
    // is moved off it.
    HelperProcess window(HelperPath(kWindowHelper));
    ASSERT_TRUE(window.WaitReady());
    HelperProcess other(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(other.WaitReady());
    frame_->Move(300, 250);
    Pump();

    // Escape gives up: the selection stays where it was.
    ASSERT_TRUE(SelectProcess(other.pid()));
    Command(cmd::ID_SELECT_WINDOW);
    ASSERT_TRUE(view_->IsWindowPickActive());
    // The key as the toolkit hands it to the view (the test display has no
    // window manager to give the frame the keyboard focus).
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&List());
    view_->GetEventHandler()->ProcessEvent(escape);
    ASSERT_TRUE(PumpUntil([this] { return !view_->IsWindowPickActive(); }, std::chrono::seconds(5)));
    EXPECT_EQ(List().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), RowOfProcess(List(), other.pid()));

    // A click on the helper's window selects its process, and kills nothing.
    Command(cmd::ID_SELECT_WINDOW);
    ASSERT_TRUE(view_->IsWindowPickActive());
    wxUIActionSimulator sim;
    sim.MouseMove(110, 60);
    Pump();
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([this] { return !view_->IsWindowPickActive(); }, std::chrono::seconds(5)));
    Pump();
    const long selected = List().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(selected, RowOfProcess(List(), window.pid()));
    EXPECT_EQ(List().GetSelectedItemCount(), 1);
    EXPECT_FALSE(window.ended());
    EXPECT_TRUE(output_.lines.empty());

    // A process the filter hides is shown, and selected, once picked.
    view_->GetFilterField()->SetValue("qr_helper_sleeper");
    ASSERT_EQ(RowOfProcess(List(), window.pid()), -1);
    sim.MouseMove(600, 500);
    PumpFor(std::chrono::milliseconds(200));
    Command(cmd::ID_SELECT_WINDOW);
    ASSERT_TRUE(view_->IsWindowPickActive());
    PumpFor(std::chrono::milliseconds(200));
    sim.MouseMove(110, 60);
    PumpFor(std::chrono::milliseconds(200));
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([this] { return !view_->IsWindowPickActive(); }, std::chrono::seconds(5)));
    Pump();
    EXPECT_TRUE(view_->GetFilterField()->GetValue().empty());
    EXPECT_EQ(List().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), RowOfProcess(List(), window.pid()));
}

}  // namespace
}  // namespace qr::test
