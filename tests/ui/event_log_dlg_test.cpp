// The event log viewer on a real database with rows on several days: the
// first query, the status line, the pickers after a query, the limits, the
// date check and the maintenance actions with their recount.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "data/database.h"
#include "data/event_log.h"
#include "data/event_log_queue.h"
#include "report/reporting.h"
#include "platform/platform.h"
#include "data/event_log_query.h"
#include "data/show_event_log_dlg.h"
#include "data/user_prompts.h"
#include "database_test_fixture.h"
#include "event_pump.h"
#include "recording_output.h"
#include "recording_prompts.h"

namespace qr {
namespace {


using test::RecordingOutput;
using test::RecordingPrompts;

wxDateTime DaysAgo(int days) { return wxDateTime::Today() - wxDateSpan::Days(days); }

std::string Iso(const wxDateTime& date) { return date.FormatISODate().utf8_string(); }

class EventLogDialogTest : public test::DatabaseTest {
protected:
    EventLogDialogTest() : DatabaseTest("qr-eventlog-") {}
    void TearDown() override {
        if (dialog_ != nullptr) dialog_->Destroy();
        DatabaseTest::TearDown();
    }

    // count rows on the day `daysAgo` back, in order, "label 0", "label 1", ...
    void AddEvents(int daysAgo, int count, const std::string& label) {
        std::vector<LoggedEvent> rows;
        for (int i = 0; i < count; ++i) rows.push_back({Iso(DaysAgo(daysAgo)), "10:00:00", label + " " + std::to_string(i)});
        Store(rows);
    }

    // 256 rows: 1 three days ago, 250 two days ago, 2 yesterday, 3 today.
    void AddSeveralDays() {
        AddEvents(3, 1, "oldest");
        AddEvents(2, 250, "bulk");
        AddEvents(1, 2, "yesterday");
        AddEvents(0, 3, "today");
    }

    // Opens the dialog as the view does (but modeless) and waits at most 5 s
    // for its fill timer's first query.
    void Store(const std::vector<LoggedEvent>& rows) {
        Database writer(database_.path());
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(StoreEventRows(writer, rows));
    }

    CShowEventLogDlg& Open() {
        dialog_ = new CShowEventLogDlg(nullptr, {database_, events_, output_, prompts_});
        dialog_->Show();
        EXPECT_TRUE(test::PumpUntil([this] { return dialog_->FirstQueryDone(); }, std::chrono::seconds(5)));
        return *dialog_;
    }

    // What the user does: pick a date, choose a limit, press "Update".
    void PickDates(const wxDateTime& start, const wxDateTime& end) {
        for (auto [picker, date] : {std::pair{dialog_->startPicker(), start}, std::pair{dialog_->endPicker(), end}}) {
            picker->SetValue(date);
            wxDateEvent changed(picker, date, wxEVT_DATE_CHANGED);
            picker->HandleWindowEvent(changed);
        }
    }
    void ChooseLimit(int index) {
        dialog_->limitList()->SetSelection(index);
        wxCommandEvent chosen(wxEVT_COMBOBOX, CShowEventLogDlg::kLimitId);
        chosen.SetEventObject(dialog_->limitList());
        chosen.SetInt(index);
        dialog_->limitList()->HandleWindowEvent(chosen);
    }
    void PressUpdate() {
        wxCommandEvent pressed(wxEVT_BUTTON, CShowEventLogDlg::kUpdateId);
        pressed.SetEventObject(dialog_->updateButton());
        dialog_->updateButton()->HandleWindowEvent(pressed);
    }
    bool UpdateEnabled() {
        dialog_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog_->updateButton()->IsEnabled();
    }

    std::string Status() const { return dialog_->statusLine()->GetLabel().utf8_string(); }
    int Listed() const { return dialog_->eventList()->GetItemCount(); }
    std::string Cell(int row, int column) const {
        return dialog_->eventList()->GetItemText(row, column).utf8_string();
    }
    std::string Total() const { return dialog_->totalField()->GetValue().utf8_string(); }
    std::string StartShown() const { return Iso(dialog_->startPicker()->GetValue()); }
    std::string EndShown() const { return Iso(dialog_->endPicker()->GetValue()); }

    RecordingPrompts prompts_;
    RecordingOutput output_;
    CShowEventLogDlg* dialog_ = nullptr;
};

TEST_F(EventLogDialogTest, OpensOnTodaysEventsNewestFirst) {
    AddSeveralDays();
    CShowEventLogDlg& dialog = Open();
    EXPECT_EQ(dialog.GetTitle(), "Velmor Quietreaper Event Log");
    EXPECT_EQ(dialog.pathField()->GetValue().utf8_string(), database_.path());
    EXPECT_EQ(Total(), "256");
    EXPECT_EQ(dialog.limitList()->GetSelection(), 0);
    EXPECT_EQ(dialog.eventList()->GetColumnCount(), 2);

    ASSERT_EQ(Listed(), 3);
    EXPECT_EQ(Cell(0, 0), Iso(DaysAgo(0)) + " 10:00:00");
    EXPECT_EQ(Cell(0, 1), "today 2");
    EXPECT_EQ(Cell(2, 1), "today 0");
    EXPECT_EQ(Status(), "3 Events Listed (out of 256 in Database)");
    EXPECT_EQ(StartShown(), Iso(DaysAgo(0)));
    EXPECT_EQ(EndShown(), Iso(DaysAgo(0)));
    // Both columns at least as wide as their contents.
    EXPECT_GT(dialog.eventList()->GetColumnWidth(0), 60);
}

TEST_F(EventLogDialogTest, AnEmptyDayShowsTheNoDataText) {
    AddEvents(5, 2, "older");
    Open();
    EXPECT_EQ(Listed(), 0);
    EXPECT_EQ(Status(), kNoEventLogDataText);
    EXPECT_EQ(Total(), "2");
}

TEST_F(EventLogDialogTest, LimitsAndThePickersAfterAQuery) {
    AddSeveralDays();
    Open();
    PickDates(DaysAgo(10), DaysAgo(0));
    ASSERT_TRUE(UpdateEnabled());
    PressUpdate();

    // Limit 100: today's 3, yesterday's 2 and the newest 95 of two days ago.
    EXPECT_EQ(Listed(), 100);
    EXPECT_EQ(Cell(0, 1), "today 2");
    EXPECT_EQ(Cell(99, 1), "bulk 155");
    EXPECT_EQ(Status(), "100 Events Listed (out of 256 in Database)");
    EXPECT_EQ(StartShown(), Iso(DaysAgo(2)));  // the oldest listed date
    EXPECT_EQ(EndShown(), Iso(DaysAgo(0)));    // the newest

    PickDates(DaysAgo(10), DaysAgo(0));
    ChooseLimit(1);
    EXPECT_EQ(Listed(), 200);
    EXPECT_EQ(Status(), "200 Events Listed (out of 256 in Database)");

    PickDates(DaysAgo(10), DaysAgo(0));
    ChooseLimit(3);  // "All"
    EXPECT_EQ(Listed(), 256);
    EXPECT_EQ(Cell(255, 1), "oldest 0");
    EXPECT_EQ(StartShown(), Iso(DaysAgo(3)));
    EXPECT_EQ(Status(), "256 Events Listed (out of 256 in Database)");

    // One row: no plural, one blank after "Event".
    PickDates(DaysAgo(3), DaysAgo(3));
    PressUpdate();
    EXPECT_EQ(Listed(), 1);
    EXPECT_EQ(Status(), "1 Event Listed (out of 256 in Database)");

    // Nothing in range: the pickers keep what the user chose.
    PickDates(DaysAgo(9), DaysAgo(8));
    PressUpdate();
    EXPECT_EQ(Listed(), 0);
    EXPECT_EQ(Status(), kNoEventLogDataText);
    EXPECT_EQ(StartShown(), Iso(DaysAgo(9)));
    EXPECT_EQ(EndShown(), Iso(DaysAgo(8)));
}

// Rows whose dates no calendar has (a database written by other hands) are
// listed, but leave the pickers on what the user chose.
TEST_F(EventLogDialogTest, ImpossibleRowDatesLeaveThePickersAlone) {
    Store({{"2021-02-31", "10:00:00", "no such day"}, {"2021-02-30", "10:00:00", "another"}});
    Open();
    const wxDateTime start(1, wxDateTime::Feb, 2021);
    const wxDateTime end(31, wxDateTime::Mar, 2021);
    PickDates(start, end);
    PressUpdate();
    ASSERT_EQ(Listed(), 2);
    EXPECT_EQ(Status(), "2 Events Listed (out of 2 in Database)");
    EXPECT_EQ(StartShown(), Iso(start));
    EXPECT_EQ(EndShown(), Iso(end));
}

TEST_F(EventLogDialogTest, AStartAfterTheEndDisablesUpdate) {
    AddSeveralDays();
    Open();
    PickDates(DaysAgo(0), DaysAgo(2));
    EXPECT_EQ(Status(), kDateInconsistencyText);
    EXPECT_FALSE(UpdateEnabled());

    PickDates(DaysAgo(2), DaysAgo(2));  // equal dates are consistent
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(UpdateEnabled());
}

TEST_F(EventLogDialogTest, MaintenanceThenRecount) {
    AddSeveralDays();
    Open();
    ASSERT_EQ(Listed(), 3);

    // Deleting the oldest 1000 of 256 rows deletes them all; the new event row remains.
    dialog_->RunMaintenanceCommand(ID_DELETE_OLDEST_1000_EVENTS);
    EXPECT_EQ(Total(), "1");
    EXPECT_EQ(Listed(), 3);  // the list is not queried again

    PressUpdate();
    ASSERT_EQ(Listed(), 1);
    EXPECT_EQ(Cell(0, 1), "1000 Event Records Deleted from Velmor Quietreaper Database");

    AddEvents(1, 20, "more");
    dialog_->RunMaintenanceCommand(0);  // nothing chosen: only the recount
    EXPECT_EQ(Total(), "21");

    dialog_->RunMaintenanceCommand(ID_DELETE_ALL_EVENTS);
    EXPECT_EQ(Total(), "1");

    prompts_.messages.clear();
    dialog_->RunMaintenanceCommand(ID_COMPRESS_DATABASE);
    EXPECT_EQ(Total(), "2");
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{"Database Compressed Successfully ..."});
}

// The button's menu: its entries in order, each leading to its action. Menu
// item ids of 32767 and above raise a toolkit assertion, which fails the test.
TEST(EventLogMaintenanceMenu, EntriesLeadToTheirActions) {
    const std::unique_ptr<wxMenu> menu = CShowEventLogDlg::BuildMaintenanceMenu();
    const struct {
        const char* text;
        int command;
    } expected[] = {{"Delete Oldest 1000 Event Records", ID_DELETE_OLDEST_1000_EVENTS},
                    {"Delete Oldest 5000 Event Records", ID_DELETE_OLDEST_5000_EVENTS},
                    {"Delete All Event Records", ID_DELETE_ALL_EVENTS},
                    {"Compress Database", ID_COMPRESS_DATABASE}};
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), expected[i].text);
        EXPECT_EQ(CShowEventLogDlg::MaintenanceCommandFor(item->GetId()), expected[i].command) << expected[i].text;
    }
    EXPECT_EQ(CShowEventLogDlg::MaintenanceCommandFor(wxID_NONE), 0);  // nothing chosen
}

TEST_F(EventLogDialogTest, WithoutADatabaseTheTotalIsZeroAndNothingIsListed) {
    database_.setPath(kNoDatabasePath);
    Open();
    EXPECT_EQ(Total(), "0");
    ASSERT_FALSE(output_.lines.empty());
    EXPECT_EQ(output_.lines[0].text, "Error Opening Database None: unable to open database file ");
    EXPECT_EQ(Listed(), 0);
    EXPECT_EQ(Status(), kNoEventLogDataText);
    dialog_->RunMaintenanceCommand(ID_DELETE_ALL_EVENTS);
    EXPECT_EQ(Total(), "0");
    EXPECT_FALSE(prompts_.messages.empty());  // "Error Opening Database: ..."
}

TEST_F(EventLogDialogTest, ControlsFollowTheirAnchorsWhenResized) {
    CShowEventLogDlg& dialog = Open();
    const auto rectOf = [&](int id) { return dialog.FindWindow(id)->GetRect(); };
    const int ids[] = {CShowEventLogDlg::kDatabaseGroupId, CShowEventLogDlg::kDatabasePathId,
                       CShowEventLogDlg::kTotalId,         CShowEventLogDlg::kViewGroupId,
                       CShowEventLogDlg::kStartDateId,     CShowEventLogDlg::kLimitId,
                       CShowEventLogDlg::kUpdateId,        CShowEventLogDlg::kStatusId,
                       CShowEventLogDlg::kEventListId,     CShowEventLogDlg::kExitId,
                       CShowEventLogDlg::kMaintenanceId};
    std::map<int, wxRect> before;
    for (int id : ids) before[id] = rectOf(id);

    const wxSize grown = dialog.GetClientSize() + wxSize(100, 50);
    dialog.SetClientSize(grown);
    wxSizeEvent resized(dialog.GetSize(), dialog.GetId());
    dialog.HandleWindowEvent(resized);
    ASSERT_EQ(dialog.GetClientSize(), grown);

    // (dx, dy, dwidth, dheight) each control takes from the growth.
    const struct {
        int id;
        int dx, dy, dw, dh;
    } expected[] = {
        {CShowEventLogDlg::kDatabaseGroupId, 0, 0, 100, 0},  // left and right
        {CShowEventLogDlg::kDatabasePathId, 0, 0, 100, 0},
        {CShowEventLogDlg::kTotalId, 0, 0, 0, 0},  // fixed
        {CShowEventLogDlg::kViewGroupId, 0, 0, 100, 50},  // all four edges
        {CShowEventLogDlg::kStartDateId, 0, 0, 0, 0},
        {CShowEventLogDlg::kLimitId, 0, 0, 0, 0},
        {CShowEventLogDlg::kUpdateId, 100, 0, 0, 0},  // right
        {CShowEventLogDlg::kStatusId, 0, 0, 0, 0},
        {CShowEventLogDlg::kEventListId, 0, 0, 100, 50},
        {CShowEventLogDlg::kExitId, 0, 50, 0, 0},           // bottom
        {CShowEventLogDlg::kMaintenanceId, 100, 50, 0, 0},  // right and bottom
    };
    for (const auto& e : expected) {
        const wxRect was = before[e.id];
        const wxRect now = rectOf(e.id);
        EXPECT_EQ(now, wxRect(was.x + e.dx, was.y + e.dy, was.width + e.dw, was.height + e.dh)) << "control " << e.id;
    }
}

}  // namespace
}  // namespace qr
