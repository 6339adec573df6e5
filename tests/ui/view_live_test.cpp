// The live list in the window: a timed refresh updates the rows in place,
// keeps the sort and the selection, writes no output, marks a new process
// green and an ended one red for one interval; the columns come and go
// from the header's menu.
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <wx/propgrid/propgrid.h>

#include "app/command_ids.h"
#include "details/grid_details_page.h"
#include "view/ext_tab_ctrl.h"
#include "screen_capture.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

class ViewLiveTest : public ViewTest {
protected:
    ProcessListCtrl& Rows() { return static_cast<ProcessListCtrl&>(List()); }
    const ProcessRow* RowOf(std::uint32_t pid) {
        const long item = RowOfProcess(List(), pid);
        return item < 0 ? nullptr : &Rows().Row(item);
    }
};

TEST_F(ViewLiveTest, ATimedRefreshUpdatesInPlaceAndMarksNewAndEndedRows) {
    EXPECT_EQ(view_->Speed().Interval(), 0u) << "a host without settings leaves the list still";
    HelperProcess stays(HelperPath("qr_helper_sleeper"));
    HelperProcess ends(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(stays.WaitReady() && ends.WaitReady());
    view_->Refresh(-1);
    view_->OnColumnHeaderClick(kCpuColumn);
    view_->OnColumnHeaderClick(kCpuColumn);  // busiest first
    ASSERT_FALSE(view_->Sorting().Ascending());
    const long selected = RowOfProcess(List(), stays.pid());
    ASSERT_GE(selected, 0);
    SelectOnly(List(), {selected});
    PumpFor(std::chrono::milliseconds(400));

    HelperProcess comes(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(comes.WaitReady());
    ends.KillNow();
    output_.lines.clear();
    view_->OnLiveTick();

    EXPECT_TRUE(output_.lines.empty()) << "a timed refresh writes no line: " << output_.lines[0].text;
    ASSERT_NE(RowOf(comes.pid()), nullptr);
    EXPECT_EQ(RowOf(comes.pid())->change, RowChange::Added);
    ASSERT_NE(RowOf(ends.pid()), nullptr) << "an ended process stays one interval";
    EXPECT_EQ(RowOf(ends.pid())->change, RowChange::Ended);
    ASSERT_NE(RowOf(stays.pid()), nullptr);
    EXPECT_EQ(RowOf(stays.pid())->change, RowChange::None);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{RowOfProcess(List(), stays.pid())})
        << "the selection stays on its process";
    EXPECT_EQ(view_->Sorting().Column(), kCpuColumn);
    EXPECT_EQ(Rows().SortColumn(), kCpuColumn);
    for (long item = 1; item < Rows().RowCount(); ++item)
        EXPECT_GE(Rows().Row(item - 1).numbers[kCpuColumn], Rows().Row(item).numbers[kCpuColumn]) << item;
    EXPECT_EQ(std::string(ViewChild<wxTextCtrl>(*view_, kCountEditId)->GetValue().utf8_str()), std::to_string(engine_->table().count));

    // The marked rows and the sorted column in sight for the picture.
    view_->ToggleColumn(kPathColumn);
    view_->ToggleColumn(kBitnessColumn);
    List().EnsureVisible(0);
    frame_->Raise();
    PumpFor(std::chrono::milliseconds(300));
    CaptureScreen("live_process_list.png");

    view_->OnLiveTick();
    EXPECT_EQ(RowOf(ends.pid()), nullptr) << "after one interval the ended row goes";
    ASSERT_NE(RowOf(comes.pid()), nullptr);
    EXPECT_EQ(RowOf(comes.pid())->change, RowChange::None);
}

TEST_F(ViewLiveTest, TheProcessDataPageFollowsARefreshAsTheUserLeftIt) {
    frame_->SetSize(wxSize(1100, 420));  // a page shorter than its rows
    HelperProcess helper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(helper.WaitReady());
    view_->Refresh(-1);
    SelectOnly(List(), {RowOfProcess(List(), helper.pid())});
    view_->UpdateDetails();
    auto* page = dynamic_cast<CGridDetailsPage*>(ViewChild<CExtTabCtrl>(*view_, kTabCtrlId)->GetDetailsPage(kProcessDataTab));
    ASSERT_NE(page, nullptr);
    wxPropertyGrid& grid = *page->grid();
    Pump();
    grid.Scroll(0, 4);
    ASSERT_GT(grid.GetViewStart().y, 0) << "the page could not be scrolled";
    const wxString before = grid.GetPropertyByName("g1.r1")->GetValueAsString();  // running time
    grid.Collapse("g0");  // the attributes folded away
    const wxPoint folded = grid.GetViewStart();

    PumpFor(std::chrono::milliseconds(50));
    view_->OnLiveTick();
    Pump();
    EXPECT_FALSE(grid.GetPropertyByName("g0")->IsExpanded()) << "a folded group stays folded";
    EXPECT_EQ(grid.GetViewStart(), folded) << "the page stays where it was scrolled to";
    EXPECT_NE(grid.GetPropertyByName("g1.r1")->GetValueAsString(), before) << "its values follow";
}

TEST_F(ViewLiveTest, TheHeaderMenuShowsAndHidesColumnsAndSpacePauses) {
    auto checked = [this](int column) {
        std::unique_ptr<wxMenu> menu = view_->BuildColumnMenu();
        return menu->FindItemByPosition(static_cast<std::size_t>(column))->IsChecked();
    };
    EXPECT_TRUE(checked(kCpuColumn));
    EXPECT_FALSE(checked(kThreadsColumn));
    view_->ToggleColumn(kThreadsColumn);
    view_->ToggleColumn(kCpuColumn);
    view_->ToggleColumn(kNameColumn);  // the name always shows
    EXPECT_TRUE(checked(kThreadsColumn));
    EXPECT_FALSE(checked(kCpuColumn));
    const std::vector<int> expected = {kIconColumn,   kNameColumn, kIdColumn,         kBitnessColumn,
                                       kOwnerColumn,  kPathColumn, kWorkingSetColumn, kThreadsColumn};
    EXPECT_EQ(Rows().ShownColumns(), expected);
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    ASSERT_TRUE(List().GetColumn(7, header));
    EXPECT_EQ(header.GetText(), "Threads");
    EXPECT_EQ(header.GetAlign(), wxLIST_FORMAT_RIGHT) << "numbers are right-aligned";
    const long row = RowOfProcess(List(), OwnProcessId());
    ASSERT_GE(row, 0);
    EXPECT_EQ(std::string(List().GetItemText(row, 7).utf8_str()), Rows().Row(row).texts[kThreadsColumn]);
    EXPECT_NE(Rows().Row(row).texts[kThreadsColumn], "");

    Command(cmd::ID_UPDATE_SPEED_TWO_SECONDS);
    EXPECT_EQ(view_->Speed().Interval(), 2000u);
    List().SetFocus();
    wxKeyEvent space(wxEVT_CHAR_HOOK);
    space.m_keyCode = WXK_SPACE;
    view_->GetEventHandler()->ProcessEvent(space);
    EXPECT_EQ(view_->Speed().Interval(), 0u) << "Space pauses";
    view_->GetEventHandler()->ProcessEvent(space);
    EXPECT_EQ(view_->Speed().Interval(), 2000u) << "and resumes at the speed before";
    Command(cmd::ID_UPDATE_SPEED_PAUSED);
}

}  // namespace
}  // namespace qr::test
