// The view's hand-over to the details pages: a click on the row that is
// selected already shows its details again, and Ctrl+PageDown/PageUp switch
// the details tabs from the list.
#include <gtest/gtest.h>

#include "view/ext_tab_ctrl.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

// The row's middle in the coordinates of the window that gets its clicks.
wxPoint RowPoint(wxListCtrl& list, long row, wxWindow& target) {
    wxRect rect;
    list.GetItemRect(row, rect);
    const wxPoint inList(rect.x + rect.width / 2, rect.y + rect.height / 2);
    return target.ScreenToClient(list.ClientToScreen(inList));
}

// The window of the list that has the rows under it.
wxWindow& RowsWindow(wxListCtrl& list, long row) {
    wxRect rect;
    list.GetItemRect(row, rect);
    const wxPoint screen = list.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    for (wxWindow* child : list.GetChildren())
        if (child->GetScreenRect().Contains(screen)) return *child;
    return list;
}

// A press and release of the left button on a row, as the mouse gives them.
void ClickRow(wxListCtrl& list, long row) {
    list.EnsureVisible(row);
    Pump();
    wxWindow& rows = RowsWindow(list, row);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(RowPoint(list, row, rows));
        click.SetEventObject(&rows);
        rows.HandleWindowEvent(click);
    }
    Pump();
}

TEST_F(ViewTest, AClickOnTheSelectedRowShowsItsDetailsAgain) {
    HelperProcess sleeper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper.WaitReady());
    view_->Refresh(-1);
    const long row = RowOfProcess(List(), sleeper.pid());
    ASSERT_GE(row, 0);
    const std::uint32_t id = sleeper.pid();
    ClickRow(List(), row);
    ASSERT_EQ(SelectedRowsOf(List()), std::vector<long>{row});
    const int shown = platform_.commandLineReads[id];
    ASSERT_GT(shown, 0) << "clicking the row did not show it";

    // The second click changes no selection and no focus.
    ClickRow(List(), row);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{row});
    EXPECT_EQ(platform_.commandLineReads[id], shown + 1);
}

TEST_F(ViewTest, ControlPageKeysFromTheListSwitchTheDetailsTabs) {
    CExtTabCtrl& tabs = *view_->GetTabs();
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
