// The view's hand-over to the details pages: a click on the row that is
// selected already shows its details again, and Ctrl+PageDown/PageUp switch
// the details tabs from the list.
#include <chrono>

#include <gtest/gtest.h>

#include "list_row_click.h"
#include "view/ext_tab_ctrl.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

TEST_F(ViewTest, AClickOnTheSelectedRowShowsItsDetailsAgain) {
    HelperProcess sleeper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper.WaitReady());
    view_->Refresh(-1);
    const long row = RowOfProcess(List(), sleeper.pid());
    ASSERT_GE(row, 0);
    const std::uint32_t id = sleeper.pid();
    ClickListRow(List(), row);
    ASSERT_EQ(SelectedRowsOf(List()), std::vector<long>{row});
    // The pages are filled once the click's events have been handled, which
    // on a loaded machine may take more than one pass of the loop.
    ASSERT_TRUE(PumpUntil([&] { return platform_.commandLineReads[id] > 0; }, std::chrono::seconds(2)))
        << "clicking the row did not show it";
    const int shown = platform_.commandLineReads[id];

    // The second click changes no selection and no focus.
    ClickListRow(List(), row);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{row});
    EXPECT_TRUE(PumpUntil([&] { return platform_.commandLineReads[id] > shown; }, std::chrono::seconds(2)))
        << "the second click did not show it again";
}

TEST_F(ViewTest, ControlPageKeysFromTheListSwitchTheDetailsTabs) {
    CExtTabCtrl& tabs = *ViewChild<CExtTabCtrl>(*view_, kTabCtrlId);
    SelectOnly(List(), {0});
    Pump();
    ASSERT_EQ(tabs.GetCurrentTab(), kProcessDataTab);
    List().SetFocus();
    auto press = [&](int code) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.m_controlDown = true;
        key.SetEventObject(&List());
        List().HandleWindowEvent(key);  // goes up to the view, as the toolkit sends it
    };
    press(WXK_PAGEDOWN);
    EXPECT_EQ(tabs.GetCurrentTab(), kVersionDataTab);
    press(WXK_PAGEUP);
    press(WXK_PAGEUP);
    EXPECT_EQ(tabs.GetCurrentTab(), kWebDataTab);
    const long rows = List().GetItemCount();
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{0}) << "the list moved with the keys of " << rows << " rows";
}

}  // namespace
}  // namespace qr::test
