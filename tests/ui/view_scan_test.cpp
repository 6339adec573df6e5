// Scan-and-kill in the view over real helper processes: the commands and
// their enabled states, passes that kill beside the user-interface thread,
// a pass that waits for the question of a manual kill, the loader and the
// editor opened from the commands, and the active data set read at start.
#include <algorithm>
#include <filesystem>
#include <map>

#include <wx/menu.h>

#include <sqlite3.h>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "app/command_ids.h"
#include "data/data_set_store.h"
#include "data/database_location.h"
#include "engine/scan_kill_texts.h"
#include "process_facts.h"
#include "scankill/load_sk_dlg.h"
#include "scankill/multiline_list.h"
#include "scankill/setup_scan_kill_dlg.h"
#include "screen_capture.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A helper copied under a name no other test (nor another run) uses, so a
// scan list naming it can never meet their processes.
class UniqueHelpers {
public:
    UniqueHelpers() {
        folder_ = fs::temp_directory_path() / ("qr_view_scan_" + std::to_string(wxGetProcessId()) + "_" +
                                              std::to_string(++counter_));
        fs::create_directories(folder_);
    }
    ~UniqueHelpers() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Copy(const std::string& helper, const std::string& stem) {
        const fs::path copy = folder_ / NameFor(stem);
        if (!fs::exists(copy)) fs::copy_file(HelperPath(helper), copy);
        return copy.string();
    }
    const fs::path& folder() const { return folder_; }
    static std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }
    // The program name of the copy made from stem, as the list shows it.
    static std::string NameFor(const std::string& stem) {
        return stem + "-" + std::to_string(wxGetProcessId()) + ExecutableSuffix();
    }

private:
    static inline int counter_ = 0;
    fs::path folder_;
};

int CountLines(const RecordingOutput& output, const std::string& text) {
    int n = 0;
    for (const auto& line : output.lines) n += line.text == text ? 1 : 0;
    return n;
}

class ViewScanTest : public ViewTest {
protected:
    void TearDown() override {
        answers_.terminate = nullptr;
        answers_.other = nullptr;
        if (view_->GetScanSession().Active()) view_->StopScan();
        ViewTest::TearDown();
    }
    // Selects the process alone, keeping the lines and rows so far.
    void SelectListedProcess(std::uint32_t pid) {
        view_->Refresh(-1);
        const long row = RowOfProcess(List(), pid);
        ASSERT_GE(row, 0) << pid;
        SelectOnly(List(), {row});
    }

    UniqueHelpers helpers_;
};

TEST_F(ViewScanTest, TheCommandsFollowTheListAndTheScanState) {
    HelperProcess sleeper(helpers_.Copy("qr_helper_sleeper", "qrscan-cmd"));
    ASSERT_TRUE(sleeper.WaitReady());
    const std::string name = UniqueHelpers::NameFor("qrscan-cmd");
    SelectListedProcess(sleeper.pid());
    ASSERT_TRUE(view_->Scanning().ClockReady());

    using namespace cmd;
    EXPECT_TRUE(Enabled(ID_SCAN_LIST_EDIT));
    EXPECT_TRUE(Enabled(ID_SCAN_KILL_LIST_LOAD));
    EXPECT_TRUE(Enabled(ID_SCAN_LIST_ADD));
    EXPECT_TRUE(Enabled(ID_CTX_ADD_TO_SCAN_LIST));
    EXPECT_FALSE(Enabled(ID_SCAN_LIST_START)) << "nothing listed";
    EXPECT_FALSE(Enabled(ID_SCAN_LIST_STOP));

    const std::string added = "Process " + name + " Added to Scan and Kill List";
    Command(ID_CTX_ADD_TO_SCAN_LIST);
    Command(ID_SCAN_LIST_ADD);  // listed already: nothing to say
    EXPECT_EQ(scan_.scanKillList.names(), std::vector<std::string>{name});
    EXPECT_EQ(CountLines(output_, added), 1);
    EXPECT_EQ(std::count(events_.rows.begin(), events_.rows.end(), added), 1);
    EXPECT_TRUE(Enabled(ID_SCAN_LIST_START));

    // The longest frequency of the table: the bar must hold all of it.
    scan_.frequency = 86400;
    Command(ID_SCAN_LIST_START);
    EXPECT_TRUE(view_->GetScanSession().Active());
    EXPECT_TRUE(ViewChild<wxStaticText>(*view_, kNextScanLabelId)->IsShown());
    EXPECT_TRUE(ViewChild<wxGauge>(*view_, kNextScanProgressId)->IsShown());
    EXPECT_EQ(ViewChild<wxGauge>(*view_, kNextScanProgressId)->GetRange(), 86400);
    EXPECT_EQ(events_.rows.back(), kScanStartText);
    for (int id : {ID_SCAN_LIST_EDIT, ID_SCAN_KILL_LIST_LOAD, ID_SCAN_LIST_ADD, ID_SCAN_LIST_REMOVE, ID_SCAN_LIST_START})
        EXPECT_FALSE(Enabled(id)) << id << " while scanning";
    EXPECT_TRUE(Enabled(ID_SCAN_LIST_STOP));
    Command(ID_SCAN_LIST_REMOVE);  // refused while scanning, even when it arrives
    EXPECT_EQ(scan_.scanKillList.count(), 1);

    view_->OnScanTick();
    view_->OnScanTick();
    EXPECT_EQ(ViewChild<wxGauge>(*view_, kNextScanProgressId)->GetValue(), 2);

    Command(ID_SCAN_LIST_STOP);
    EXPECT_FALSE(view_->GetScanSession().Active());
    EXPECT_FALSE(ViewChild<wxStaticText>(*view_, kNextScanLabelId)->IsShown());
    EXPECT_FALSE(ViewChild<wxGauge>(*view_, kNextScanProgressId)->IsShown());
    EXPECT_EQ(events_.rows.back(), kScanEndText);
    EXPECT_TRUE(view_->SoonRefresh().Pending()) << "the list is refreshed after the stop";
    Pump();
    EXPECT_FALSE(sleeper.ended()) << "no pass ran";

    SelectListedProcess(sleeper.pid());
    Command(ID_CTX_REMOVE_FROM_SCAN_LIST);
    EXPECT_EQ(scan_.scanKillList.count(), 0);
    EXPECT_TRUE(output_.Contains("Process " + name + " Removed from Scan and Kill List"));
    EXPECT_FALSE(Enabled(ID_SCAN_LIST_START));
}

// While scanning the right button's menu still adds and removes the row's
// program: its items come enabled, as the menu asks for them when it opens.
TEST_F(ViewScanTest, TheContextMenuChangesTheScanListWhileScanning) {
    HelperProcess listed(helpers_.Copy("qr_helper_sleeper", "qrscan-ctx-listed"));
    HelperProcess other(helpers_.Copy("qr_helper_sleeper", "qrscan-ctx-other"));
    ASSERT_TRUE(listed.WaitReady() && other.WaitReady());
    const std::string listedName = UniqueHelpers::NameFor("qrscan-ctx-listed");
    const std::string otherName = UniqueHelpers::NameFor("qrscan-ctx-other");
    scan_.AddToScanList("qrscan-ctx-nothing-runs-by-this-name");
    scan_.AddToScanList(listedName);
    scan_.frequency = 86400;
    Command(cmd::ID_SCAN_LIST_START);
    ASSERT_TRUE(view_->GetScanSession().Active());

    // The state of each item of the menu the right button opens on pid's row.
    auto menuStates = [&](std::uint32_t pid) {
        SelectListedProcess(pid);
        std::unique_ptr<wxMenu> menu = view_->BuildContextMenu();
        std::map<int, bool> enabled;
        if (!menu) return enabled;
        menu->UpdateUI(view_->GetEventHandler());
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator()) enabled[item->GetId()] = item->IsEnabled();
        return enabled;
    };
    for (std::uint32_t pid : {other.pid(), listed.pid()}) {
        const std::map<int, bool> enabled = menuStates(pid);
        ASSERT_EQ(enabled.size(), 12u);
        for (const auto& [id, on] : enabled) EXPECT_TRUE(on) << id << " greyed while scanning";
    }

    SelectListedProcess(other.pid());
    Command(cmd::ID_CTX_ADD_TO_SCAN_LIST);
    SelectListedProcess(listed.pid());
    Command(cmd::ID_CTX_REMOVE_FROM_SCAN_LIST);
    EXPECT_EQ(scan_.scanKillList.names(), (std::vector<std::string>{"qrscan-ctx-nothing-runs-by-this-name", otherName}));
    EXPECT_EQ(CountLines(output_, "Process " + otherName + " Added to Scan and Kill List"), 1);
    EXPECT_EQ(CountLines(output_, "Process " + listedName + " Removed from Scan and Kill List"), 1);
    EXPECT_TRUE(view_->GetScanSession().Active()) << "the scan runs on";
    Command(cmd::ID_SCAN_LIST_STOP);
}

TEST_F(ViewScanTest, APassKillsEveryMatchAsOneBatchWhileTheWindowAnswers) {
    const std::string stubborn = helpers_.Copy("qr_helper_stubborn", "qrscan-pass");
    HelperProcess first(stubborn), second(stubborn);
    ASSERT_TRUE(first.WaitReady() && second.WaitReady());
    scan_.AddToScanList(UniqueHelpers::NameOf(stubborn));
    scan_.frequency = 1;
    view_->Refresh(-1);
    output_.lines.clear();
    Command(cmd::ID_SCAN_LIST_START);

    // Both ignore the close request, so the pass lasts the grace period; a
    // pass on the user-interface thread would never be seen running here.
    bool sawPassRunning = false;
    ASSERT_TRUE(PumpUntil([&] {
        sawPassRunning = sawPassRunning || view_->Scanning().PassRunning();
        return first.ended() && second.ended() && !view_->Scanning().PassRunning();
    }, 20s));
    EXPECT_TRUE(sawPassRunning);
    EXPECT_TRUE(output_.Contains("Last Scan Data - 2 Processes Killed - Duration: "));
    int outcomes = 0;
    for (const auto& [text, indent] : output_.lines) {
        if (text.find("Killed using TerminateProcess Function") == std::string::npos) continue;
        ++outcomes;
        EXPECT_TRUE(indent) << text;
        EXPECT_NE(std::find(events_.rows.begin(), events_.rows.end(), text), events_.rows.end()) << text;
    }
    EXPECT_EQ(outcomes, 2);
    EXPECT_EQ(view_->GetScanSession().TotalKilled(), 2);
    // The list was refilled from the snapshot after the kills.
    EXPECT_EQ(RowOfProcess(List(), first.pid()), -1);
    EXPECT_EQ(RowOfProcess(List(), second.pid()), -1);
}

TEST_F(ViewScanTest, ThePassesStopsAreToldOnTheDesktopOnceAndTheirCountWhenScanningStops) {
    const std::string sleeper = helpers_.Copy("qr_helper_sleeper", "qrscan-notice");
    HelperProcess first(sleeper), second(sleeper);
    ASSERT_TRUE(first.WaitReady() && second.WaitReady());
    const std::string name = UniqueHelpers::NameOf(sleeper);
    scan_.AddToScanList(name);
    scan_.frequency = 1;
    view_->Refresh(-1);
    recordingHost_->notify = true;
    Command(cmd::ID_SCAN_LIST_START);
    ASSERT_TRUE(PumpUntil([&] { return first.ended() && second.ended() && !view_->Scanning().PassRunning(); }, 20s));
    // Two stops in one pass: one notice now, the count when scanning stops.
    EXPECT_EQ(recordingHost_->notices, (std::vector<KillNotice>{{name, 1}}));
    Command(cmd::ID_SCAN_LIST_STOP);
    EXPECT_EQ(recordingHost_->notices, (std::vector<KillNotice>{{name, 1}, {name, 2}}));
}

TEST_F(ViewScanTest, AListedProgramStartedWhileScanningHourlyIsKilledAtItsExec) {
    auto probe = platform_.openProcessEvents();
    if (!probe)
        GTEST_SKIP() << "the kernel's exec events cannot be had here (" << probe.error().text << ")";
    probe.value().reset();
    const std::string listedPath = helpers_.Copy("qr_helper_sleeper", "qrscan-instant");
    const std::string name = UniqueHelpers::NameOf(listedPath);
    scan_.AddToScanList(name);
    scan_.frequency = 3600;
    Command(cmd::ID_SCAN_LIST_START);
    ASSERT_TRUE(view_->Scanning().InstantRunning());

    HelperProcess listed(listedPath);
    ASSERT_GT(listed.pid(), 0);
    const std::string killed = "Process " + name + " (Id: " + std::to_string(listed.pid()) +
                               ") Killed by Sending Message WM_CLOSE - Duration: ";
    const auto outcomeLine = [&] {
        return std::find_if(output_.lines.begin(), output_.lines.end(),
                            [&](const auto& l) { return l.text.starts_with(killed); });
    };
    // The end may be seen before the outcome line, which the kill's own
    // thread posts once it has seen the end too.
    ASSERT_TRUE(PumpUntil([&] { return listed.ended() && outcomeLine() != output_.lines.end(); }, 20s))
        << "the outcome line";
    const auto line = outcomeLine();
    EXPECT_EQ(view_->GetScanSession().TotalKilled(), 1);
    EXPECT_TRUE(line->indent) << "indented as a pass's";
    EXPECT_NE(std::find(events_.rows.begin(), events_.rows.end(), line->text), events_.rows.end()) << "and its row";
    for (const auto& [text, indent] : output_.lines) EXPECT_EQ(text.find("Last Scan Data"), std::string::npos) << text;

    Command(cmd::ID_SCAN_LIST_STOP);
    EXPECT_FALSE(view_->Scanning().InstantRunning()) << "stopping scanning stops the reader";
}

TEST_F(ViewScanTest, APassThatComesWhileAManualKillAsksWaitsForIt) {
    state_.confirmKills = true;
    scan_.instantScanKill = false;  // the listed program is left to the pass
    HelperProcess manual(helpers_.Copy("qr_helper_stubborn", "qrscan-manual"));
    ASSERT_TRUE(manual.WaitReady());
    const std::string listedPath = helpers_.Copy("qr_helper_sleeper", "qrscan-listed");
    scan_.AddToScanList(UniqueHelpers::NameOf(listedPath));
    scan_.frequency = 3600;
    Command(cmd::ID_SCAN_LIST_START);

    std::unique_ptr<HelperProcess> listed;
    bool waitedDuringQuestion = false;
    answers_.terminate = [&](CConfirmTerminateDlg&) {
        listed = std::make_unique<HelperProcess>(listedPath);
        if (!listed->WaitReady()) return wxID_OK;
        // The pass is due on the next tick, which arrives while the question is open.
        for (int tick = 0; tick <= scan_.frequency && !view_->Scanning().PassRunning(); ++tick) view_->OnScanTick();
        wxMilliSleep(300);
        waitedDuringQuestion = view_->Scanning().PassRunning() && !HasEnded(listed->pid());
        return wxID_OK;
    };
    SelectListedProcess(manual.pid());
    Command(cmd::ID_KILL_PROCESS);
    ASSERT_TRUE(WaitForKillEnd());
    EXPECT_TRUE(waitedDuringQuestion);
    EXPECT_TRUE(manual.WaitEnded());
    ASSERT_NE(listed, nullptr);
    // Once the kill has ended, the pass that waited runs.
    EXPECT_TRUE(PumpUntil([&] { return listed->ended() && !view_->Scanning().PassRunning(); }, 20s));
    EXPECT_TRUE(output_.Contains("Last Scan Data - 1 Processes Killed"));
}

// A press on a row of the loader's list, as the toolkit delivers it.
void PressRow(CMultilineList& list, int row) {
    const ListRect area = list.DataArea();
    const MultilineListGeometry& geometry = list.Geometry();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(&list);
    press.SetPosition(wxPoint(30, area.top + geometry.RowTop(row) - geometry.VerticalOffset() + 6));
    press.m_leftDown = true;
    list.HandleWindowEvent(press);
    Pump();
}

class ViewDataSetTest : public ViewScanTest {
protected:
    void SetUp() override {
        const auto system = platform::CreateSystemPlatform();
        const platform::PlatformRoles roles = system->roles();
        const DbStatus made = InstallDatabase(DataRolesOf(roles), helpers_.folder().string());
        ASSERT_TRUE(made) << made.message;
        database_.setPath((helpers_.folder() / "Quietreaper.sq3").string());
        RecordingEvents rows;
        listedPath_ = helpers_.Copy("qr_helper_sleeper", "qrscan-stored");
        ASSERT_TRUE(SaveDataSet(database_, rows, {"Night", 30, 1, {UniqueHelpers::NameOf(listedPath_), "z.bin"}}, false)
                        .status);
        ASSERT_TRUE(SaveDataSet(database_, rows, {"Day", 120, 0, {"a.bin"}}, false).status);
        BeforeView();
        ViewScanTest::SetUp();
    }
    virtual void BeforeView() {}
    std::string listedPath_;
};

TEST_F(ViewDataSetTest, TheLoaderReplacesTheListAndCancelChangesNothing) {
    scan_.AddToScanList("old.bin");
    answers_.other = [](wxDialog& dialog) {
        auto* loader = dynamic_cast<CLoadSKDlg*>(&dialog);
        if (loader == nullptr) return wxID_CANCEL;
        PressRow(*loader->list(), 1);  // in name order: Day, Night
        return wxID_OK;
    };
    Command(cmd::ID_SCAN_KILL_LIST_LOAD);
    EXPECT_EQ(scan_.dataSetName, "Night");
    EXPECT_EQ(scan_.frequency, 30);
    EXPECT_EQ(scan_.startupType, 0) << "a loaded data set starts manually";
    EXPECT_FALSE(view_->GetScanSession().AutoStartPending());
    EXPECT_EQ(scan_.scanKillList.count(), 2);
    EXPECT_FALSE(scan_.scanKillList.Contains("old.bin"));
    EXPECT_EQ(events_.rows.back(), "Scan and Kill Data Loaded from Data Set Night");
    EXPECT_TRUE(output_.Contains("Scan and Kill Data Loaded from Data Set Night"));

    answers_.other = [](wxDialog&) { return wxID_CANCEL; };
    const auto rowsBefore = events_.rows.size();
    Command(cmd::ID_SCAN_KILL_LIST_LOAD);
    EXPECT_EQ(scan_.dataSetName, "Night");
    EXPECT_EQ(scan_.scanKillList.count(), 2);
    EXPECT_EQ(events_.rows.size(), rowsBefore);
}

TEST_F(ViewDataSetTest, TheEditorOpensOverTheActiveDataSet) {
    scan_.AddToScanList("edited.bin");
    std::vector<std::string> shown;
    answers_.other = [&](wxDialog& dialog) {
        if (auto* editor = dynamic_cast<CSetupScanKillDlg*>(&dialog)) shown = editor->editor().names();
        return wxID_CANCEL;
    };
    Command(cmd::ID_SCAN_LIST_EDIT);
    EXPECT_EQ(shown, std::vector<std::string>{"edited.bin"});
    EXPECT_EQ(scan_.scanKillList.names(), std::vector<std::string>{"edited.bin"}) << "Cancel changes nothing";
}

// A stored data set with more names than the scan list takes (1024). Loaded
// from the view, the output pane names each one left out; loaded in the
// editor, its status line says how many, so that a user who saves the set
// again knows what it loses.
TEST_F(ViewDataSetTest, ADataSetPastTheListsLimitSaysWhatItLeavesOut) {
    RecordingEvents rows;
    ScanKillDataSet big{"Big", 60, 0, {}};
    for (int i = 0; i < 1100; ++i) big.processNames.push_back("p" + std::to_string(10000 + i) + ".bin");
    ASSERT_TRUE(SaveDataSet(database_, rows, big, false).status);
    auto pickBig = [](CLoadSKDlg& loader) {
        PressRow(*loader.list(), 0);  // in name order: Big, Day, Night
        return loader.PickedDataSet().name == "Big" ? wxID_OK : wxID_CANCEL;
    };
    answers_.other = [&](wxDialog& dialog) {
        auto* loader = dynamic_cast<CLoadSKDlg*>(&dialog);
        return loader != nullptr ? pickBig(*loader) : wxID_CANCEL;
    };
    Command(cmd::ID_SCAN_KILL_LIST_LOAD);
    EXPECT_EQ(scan_.dataSetName, "Big");
    EXPECT_EQ(scan_.scanKillList.count(), 1024);
    int toldLeftOut = 0;
    for (int i = 1024; i < 1100; ++i)
        toldLeftOut += output_.Contains(NameBeyondLimitText("Big", "p" + std::to_string(10000 + i) + ".bin")) ? 1 : 0;
    EXPECT_EQ(toldLeftOut, 76) << "each name left out is named in the output pane";

    scan_.scanKillList.Clear();
    scan_.dataSetName = "Undefined";
    std::string status;
    wxSize statusNeeds, statusHas;
    std::vector<std::string> listed;
    answers_.other = [&](wxDialog& dialog) {
        if (auto* loader = dynamic_cast<CLoadSKDlg*>(&dialog)) return pickBig(*loader);
        auto* editor = dynamic_cast<CSetupScanKillDlg*>(&dialog);
        if (editor == nullptr) return wxID_CANCEL;
        editor->Show();
        EXPECT_TRUE(PumpUntil([&] { return editor->FirstFillDone(); }, 5s));
        EXPECT_EQ(editor->statusLine()->GetLabelText(), "");
        wxCommandEvent load(wxEVT_BUTTON, CSetupScanKillDlg::kLoadId);
        load.SetEventObject(editor->loadButton());
        editor->loadButton()->HandleWindowEvent(load);
        PumpFor(300ms);
        status = editor->statusLine()->GetLabelText().utf8_string();
        statusNeeds = editor->statusLine()->GetBestSize();
        statusHas = editor->statusLine()->GetSize();
        listed = editor->editor().names();
        editor->Raise();
        PumpFor(300ms);
        EXPECT_NO_FATAL_FAILURE(CaptureScreen("setup_scan_kill_dialog_past_limit.png"));
        editor->Hide();
        return wxID_CANCEL;
    };
    Command(cmd::ID_SCAN_LIST_EDIT);
    EXPECT_EQ(listed.size(), 1024u);
    EXPECT_NE(status.find("76 names"), std::string::npos) << status;
    EXPECT_NE(status.find("1024"), std::string::npos) << status;
    EXPECT_LE(statusNeeds.x, statusHas.x) << status;
    EXPECT_LE(statusNeeds.y, statusHas.y) << status;
}

class ViewAutoStartTest : public ViewDataSetTest {
protected:
    void BeforeView() override {
        scan_.dataSetName = "Night";
        // Written by another hand: a frequency the table does not have.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.path().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "UPDATE Quietreaper_ScanKill SET Quietreaper_SKFreq = 0 WHERE Quietreaper_SKName = 'Night'",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

TEST_F(ViewAutoStartTest, AnAutomaticDataSetStartsAtTheFirstTickAndKillsWhatStartsLater) {
    EXPECT_EQ(scan_.scanKillList.count(), 2);
    EXPECT_EQ(scan_.frequency, 1);
    EXPECT_TRUE(output_.Contains("Scan and Kill Data Set Night: stored frequency 0 sec. is out of range, 1 sec. used"));
    ASSERT_TRUE(PumpUntil([&] { return view_->GetScanSession().Active(); }, 5s)) << "the first tick starts the scan";
    EXPECT_TRUE(output_.Contains(kScanStartText));
    EXPECT_TRUE(ViewChild<wxStaticText>(*view_, kNextScanLabelId)->IsShown());

    HelperProcess later(listedPath_);
    ASSERT_NE(later.pid(), 0u);
    // Killed at its exec (a slow start, as under the sanitizers, may not
    // have written its ready line yet), or by the next pass where exec
    // events cannot be had; the outcome line may come a moment after the
    // end is seen.
    EXPECT_TRUE(PumpUntil([&] { return later.ended() && output_.Contains("Killed by Sending Message WM_CLOSE"); },
                          10s));
}

}  // namespace
}  // namespace qr::test
