// The data set loader on a real database file: the rows it shows, what a
// click picks, what OK hands back, the delete rules, an unreadable database,
// the anchors, and a screenshot with three data sets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/scrolbar.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "data/data_set_store.h"
#include "data/user_prompts.h"
#include "platform/platform.h"
#include "report/reporting.h"
#include "scankill/load_sk_dlg.h"
#include "scankill/multiline_list.h"
#include "scankill/stored_data_set_catalog.h"
#include "database_test_fixture.h"
#include "event_pump.h"
#include "recording_output.h"
#include "recording_prompts.h"
#include "screen_capture.h"

namespace qr {
namespace {

namespace fs = std::filesystem;

using test::RecordingOutput;
using test::RecordingPrompts;
using namespace std::chrono_literals;
using test::PumpEvents;
using test::PumpFor;
using test::PumpUntil;

// A left-button press in the list at a point of its client area, as the
// toolkit delivers it; the notification it posts is then handled.
void PressAt(CMultilineList& list, int x, int y) {
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(&list);
    press.SetPosition(wxPoint(x, y));
    press.m_leftDown = true;
    list.HandleWindowEvent(press);
    PumpEvents();
}

// A press in the middle of a row's first line.
void PressRow(CMultilineList& list, int row) {
    const ListRect area = list.DataArea();
    const MultilineListGeometry& geometry = list.Geometry();
    PressAt(list, 30, area.top + geometry.RowTop(row) - geometry.VerticalOffset() + 6);
}

void PressBelowTheLastRow(CMultilineList& list) {
    const ListRect area = list.DataArea();
    const MultilineListGeometry& geometry = list.Geometry();
    ASSERT_LT(geometry.ContentHeight() + 10, area.Height()) << "the rows fill the list";
    PressAt(list, 30, area.top + geometry.ContentHeight() + 10);
}

void PressButton(wxButton* button) {
    wxCommandEvent pressed(wxEVT_BUTTON, button->GetId());
    pressed.SetEventObject(button);
    button->HandleWindowEvent(pressed);
    PumpEvents();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

class LoaderTest : public test::DatabaseTest {
protected:
    LoaderTest() : DatabaseTest("qr-loader-") {}
    void TearDown() override {
        if (dialog_ != nullptr) dialog_->Destroy();
        PumpEvents();
        DatabaseTest::TearDown();
    }

    void Store(const std::string& name, int frequency, std::vector<std::string> processNames) {
        ScanKillDataSet set;
        set.name = name;
        set.frequency = frequency;
        set.processNames = std::move(processNames);
        ASSERT_TRUE(SaveDataSet(database_, events_, set, false).status);
    }
    // Three data sets, one of them the c.exe, a.exe, b.exe case.
    void StoreThree() {
        Store("Office", 120, {"winword.exe"});
        Store("Games", 30, {"c.exe", "a.exe", "b.exe"});
        Store("Updaters", 3600, {"updater.exe", "helper.exe"});
    }

    CLoadSKDlg& Open() {
        dialog_ = new CLoadSKDlg(nullptr, catalog_);
        dialog_->Show();
        PumpEvents();
        return *dialog_;
    }
    CMultilineList& List() { return *dialog_->list(); }
    std::string Cell(int column, int row) { return List().GetCell(column, row); }
    bool DeleteEnabled() {
        dialog_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog_->deleteButton()->IsEnabled();
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < List().Geometry().RowCount(); ++row) cells.push_back(Cell(column, row));
        return cells;
    }
    std::vector<std::string> StoredNames() {
        return Query("SELECT Quietreaper_SKName FROM Quietreaper_ScanKill ORDER BY Quietreaper_SKName");
    }

    RecordingPrompts prompts_;
    RecordingOutput output_;
    StoredDataSetCatalog catalog_{database_, events_, output_};
    CLoadSKDlg* dialog_ = nullptr;
};

TEST_F(LoaderTest, ShowsEveryDataSetAsOneRowWithItsNamesOnePerLine) {
    StoreThree();
    Store("games", 45, {"x.exe"});  // differs from "Games" only in case
    CLoadSKDlg& dialog = Open();
    EXPECT_EQ(dialog.GetTitle(), "Load Velmor Scan and Kill Data Set");
    EXPECT_EQ(dialog.pathField()->GetValue().utf8_string(), databaseFile_);
    EXPECT_EQ(dialog.countField()->GetValue(), "4");
    auto* databaseGroup = dynamic_cast<wxStaticBox*>(dialog.FindWindow(CLoadSKDlg::kDatabaseGroupId));
    auto* listGroup = dynamic_cast<wxStaticBox*>(dialog.FindWindow(CLoadSKDlg::kListGroupId));
    ASSERT_NE(databaseGroup, nullptr);
    ASSERT_NE(listGroup, nullptr);
    EXPECT_EQ(databaseGroup->GetLabel(), " Scand and Kill Database ");
    EXPECT_EQ(listGroup->GetLabel(), "  Scan and Kill Data Set");
    EXPECT_EQ(dialog.deleteButton()->GetLabel(), "Delete Scan and List Data Set from Database");
    for (wxButton* button : {dialog.okButton(), dialog.cancelButton(), dialog.deleteButton()})
        EXPECT_TRUE(button->GetBitmap().IsOk()) << button->GetLabel().utf8_string();

    const MultilineListGeometry& geometry = List().Geometry();
    ASSERT_EQ(geometry.ColumnCount(), 4);
    const ListColumn designed[] = {{200, "Scan and Kill Settings"},
                                   {100, "Frequency (Sec.)"},
                                   {100, "Process Nbr"},
                                   {300, "Scan and Kill Processes"}};
    for (int column = 0; column < 4; ++column) {
        const ListColumn shown = geometry.Column(column);
        EXPECT_EQ(shown.heading, designed[column].heading);
        // The designed width, or wider where the bold heading would not fit.
        EXPECT_GE(shown.width, designed[column].width) << shown.heading;
        EXPECT_GE(shown.width, List().HeadingTextWidth(shown.heading) + 8) << shown.heading;
        if (shown.width > designed[column].width) {
            EXPECT_LT(shown.width, List().HeadingTextWidth(shown.heading) + 30) << shown.heading;
        }
    }
    EXPECT_FALSE(List().HorizontalBar()->IsShown())  // all four columns fit the dialog as designed
        << geometry.ContentWidth() << " in " << List().DataArea().Width();
    EXPECT_FALSE(List().VerticalBar()->IsShown());

    // Name order as the database compares, upper case first.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Games", "Office", "Updaters", "games"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"30", "120", "3600", "45"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"3", "1", "2", "1"}));
    EXPECT_EQ(Lines(Cell(3, 0)), (std::vector<std::string>{"a.exe", "b.exe", "c.exe"}));
    EXPECT_EQ(Cell(3, 1), "winword.exe");
    EXPECT_EQ(Lines(Cell(3, 2)), (std::vector<std::string>{"helper.exe", "updater.exe"}));

    // Rows as tall as their lines: three lines, one line, two lines.
    List().DataArea();  // measures the rows
    const int line = geometry.RowHeight(1) - 5;
    ASSERT_GT(line, 0);
    EXPECT_EQ(geometry.RowHeight(0), 3 * line + 5);
    EXPECT_EQ(geometry.RowHeight(2), 2 * line + 5);
    EXPECT_EQ(geometry.RowHeight(3), line + 5);

    // Nothing is picked when the dialog opens.
    EXPECT_EQ(List().SelectedRow(), -1);
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_EQ(dialog.PickedDataSet().name, "");
    EXPECT_EQ(dialog.PickedDataSet().frequency, 60);
    EXPECT_TRUE(dialog.PickedDataSet().processNames.empty());
}

// Runs the dialog as a caller does and, from a timer inside its modal loop,
// does what the user does; gives up with Cancel after about 5 s.
std::optional<ScanKillDataSet> RunLoader(DataSetCatalog& catalog, const std::function<void(CLoadSKDlg&)>& act) {
    wxTimer timer;
    int attempts = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CLoadSKDlg*>(top);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            timer.Stop();
            act(*dialog);
            return;
        }
        if (++attempts > 100) timer.Stop();
    });
    timer.Start(50);
    std::optional<ScanKillDataSet> picked = ShowLoadSKDialog(nullptr, catalog);
    timer.Stop();
    return picked;
}

TEST_F(LoaderTest, OkHandsBackThePickAlsoAfterAClickBelowTheLastRowCleared) {
    StoreThree();
    bool steps = false;
    const std::optional<ScanKillDataSet> picked = RunLoader(catalog_, [&](CLoadSKDlg& dialog) {
        dialog_ = &dialog;
        PressRow(List(), 0);
        const bool pickedGames = List().SelectedRow() == 0 && DeleteEnabled() && dialog.PickedDataSet().name == "Games";
        PressBelowTheLastRow(List());
        const bool cleared = List().SelectedRow() == -1 && !DeleteEnabled();
        steps = pickedGames && cleared;
        dialog_ = nullptr;  // the caller destroys it
        PressButton(dialog.okButton());
    });
    EXPECT_TRUE(steps) << "the click picked Games and the click below cleared the selection";
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->name, "Games");
    EXPECT_EQ(picked->frequency, 30);
    EXPECT_EQ(picked->startupType, 0);
    EXPECT_EQ(picked->processNames.size(), 3u);  // the picked count
    EXPECT_EQ(picked->processNames, (std::vector<std::string>{"a.exe", "b.exe", "c.exe"}));
}

TEST_F(LoaderTest, CancelHandsBackNothingAndOkWithoutAClickTheInitialValues) {
    StoreThree();
    const auto cancelled = RunLoader(catalog_, [](CLoadSKDlg& dialog) {
        PressRow(*dialog.list(), 1);
        PressButton(dialog.cancelButton());
    });
    EXPECT_FALSE(cancelled.has_value());
    const auto untouched = RunLoader(catalog_, [](CLoadSKDlg& dialog) { PressButton(dialog.okButton()); });
    ASSERT_TRUE(untouched.has_value());
    EXPECT_EQ(untouched->name, "");
    EXPECT_EQ(untouched->frequency, 60);
    EXPECT_TRUE(untouched->processNames.empty());
}

TEST_F(LoaderTest, EveryPressIsReportedAndPicksTheRowUnderIt) {
    StoreThree();
    Open();
    int notifications = 0;
    std::vector<int> codes;
    dialog_->Bind(EVT_MULTILINE_LIST, [&](wxCommandEvent& event) {
        ++notifications;
        codes.push_back(event.GetInt());
        EXPECT_EQ(event.GetId(), CLoadSKDlg::kListId);
        EXPECT_EQ(event.GetEventObject(), dialog_->list());
        event.Skip();  // the dialog still picks
    });
    PressRow(List(), 2);
    PressRow(List(), 2);  // the same row again: still reported
    EXPECT_EQ(dialog_->PickedDataSet().name, "Updaters");
    EXPECT_EQ(dialog_->PickedDataSet().frequency, 3600);
    PressRow(List(), 1);
    EXPECT_EQ(dialog_->PickedDataSet().name, "Office");
    EXPECT_EQ(dialog_->PickedDataSet().processNames, std::vector<std::string>{"winword.exe"});
    PressBelowTheLastRow(List());
    EXPECT_EQ(notifications, 4);
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(LoaderTest, DeletingTheLastOfThreeRowsPicksTheNewLastRow) {
    StoreThree();
    Open();
    PressRow(List(), 2);
    ASSERT_EQ(dialog_->PickedDataSet().name, "Updaters");
    PressButton(dialog_->deleteButton());

    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Games", "Office"}));
    EXPECT_EQ(Query("SELECT count(*) FROM Quietreaper_SKProc"), std::vector<std::string>{"4"});
    EXPECT_EQ(LoggedEvents().back(), "Scan and Kill Settings 'Updaters' Deleted from Velmor Quietreaper Database");
    EXPECT_EQ(dialog_->countField()->GetValue(), "2");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Games", "Office"}));
    EXPECT_EQ(List().SelectedRow(), 1);
    EXPECT_TRUE(DeleteEnabled());
    EXPECT_EQ(dialog_->PickedDataSet().name, "Office");
    EXPECT_EQ(dialog_->PickedDataSet().frequency, 120);
}

TEST_F(LoaderTest, DeletingTheFirstRowPicksTheRowThatTakesItsPlace) {
    StoreThree();
    Open();
    PressRow(List(), 0);
    PressButton(dialog_->deleteButton());
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Office", "Updaters"}));
    EXPECT_EQ(List().SelectedRow(), 0);
    EXPECT_EQ(dialog_->PickedDataSet().name, "Office");
}

// The data set that was picked no longer exists: OK must not hand it out.
TEST_F(LoaderTest, DeletingTheOnlyDataSetLeavesAnEmptyListAndNothingPicked) {
    Store("Games", 30, {"c.exe", "a.exe", "b.exe"});
    Open();
    PressRow(List(), 0);
    ASSERT_EQ(dialog_->PickedDataSet().name, "Games");
    PressButton(dialog_->deleteButton());

    EXPECT_TRUE(StoredNames().empty());
    EXPECT_EQ(Query("SELECT count(*) FROM Quietreaper_SKProc"), std::vector<std::string>{"0"});
    EXPECT_EQ(dialog_->countField()->GetValue(), "0");
    EXPECT_EQ(List().Geometry().RowCount(), 0);
    EXPECT_EQ(List().SelectedRow(), -1);
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_EQ(dialog_->PickedDataSet().name, "");
    EXPECT_EQ(dialog_->PickedDataSet().frequency, 60);
    EXPECT_TRUE(dialog_->PickedDataSet().processNames.empty());
}

TEST_F(LoaderTest, ADatabaseThatCannotBeOpenedShowsNoDataSets) {
    StoreThree();
    const std::string missing = (folder_ / "elsewhere" / kDatabaseFileName).string();
    database_.setPath(missing);
    Open();
    EXPECT_EQ(dialog_->pathField()->GetValue().utf8_string(), missing);
    EXPECT_EQ(dialog_->countField()->GetValue(), "0");
    EXPECT_EQ(List().Geometry().RowCount(), 0);
    ASSERT_FALSE(output_.lines.empty());
    EXPECT_EQ(output_.lines.back().text.rfind("Error Opening Database " + missing, 0), 0u) << output_.lines.back().text;
    PressAt(List(), 30, List().DataArea().top + 5);
    EXPECT_EQ(List().SelectedRow(), -1);
    EXPECT_FALSE(DeleteEnabled());
    EXPECT_EQ(dialog_->PickedDataSet().frequency, 60);
}

TEST_F(LoaderTest, GrowingTheDialogStretchesTheListAndMovesTheButtonsDown) {
    StoreThree();
    Open();
    const auto rectOf = [&](int id) { return dialog_->FindWindow(id)->GetRect(); };
    const int ids[] = {CLoadSKDlg::kDatabaseGroupId, CLoadSKDlg::kDatabasePathId, CLoadSKDlg::kCountId,
                       CLoadSKDlg::kListGroupId,     CLoadSKDlg::kListId,         CLoadSKDlg::kOkId,
                       CLoadSKDlg::kCancelId,        CLoadSKDlg::kDeleteId};
    std::vector<wxRect> before;
    for (int id : ids) before.push_back(rectOf(id));
    const wxSize client = dialog_->GetClientSize();
    dialog_->SetClientSize(client.x + 100, client.y + 50);
    PumpUntil([&] { return dialog_->GetClientSize() == wxSize(client.x + 100, client.y + 50); }, 1s);
    PumpEvents();
    ASSERT_EQ(dialog_->GetClientSize(), wxSize(client.x + 100, client.y + 50));

    struct Change {
        int dx, dy, dwidth, dheight;
    };
    const Change expected[] = {
        {0, 0, 100, 0},   {0, 0, 100, 0},   {0, 0, 0, 0},  // the groups' top row; the count stays
        {0, 0, 100, 50},  {0, 0, 100, 50},                 // the list and its group stretch
        {0, 50, 0, 0},    {0, 50, 0, 0},    {0, 50, 0, 0},  // the buttons move down
    };
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        const wxRect after = rectOf(ids[i]);
        EXPECT_EQ(after.x - before[i].x, expected[i].dx) << "control " << ids[i];
        EXPECT_EQ(after.y - before[i].y, expected[i].dy) << "control " << ids[i];
        EXPECT_EQ(after.width - before[i].width, expected[i].dwidth) << "control " << ids[i];
        EXPECT_EQ(after.height - before[i].height, expected[i].dheight) << "control " << ids[i];
    }
}

TEST_F(LoaderTest, Screenshot) {
    StoreThree();
    Open();
    PressRow(List(), 0);
    dialog_->Raise();
    dialog_->Refresh();
    dialog_->Update();
    PumpFor(200ms);
    test::CaptureScreen("load_data_set_dialog.png");
}

}  // namespace
}  // namespace qr
