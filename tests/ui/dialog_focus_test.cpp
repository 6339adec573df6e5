// Where the focus lands when a dialog opens: on the control the user is
// expected to use first (the button to press, the list to pick from), never
// in a read-only box that shows a value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "about/about_dlg.h"
#include "data/data_set_store.h"
#include "data/database_location.h"
#include "data/set_database_dlg.h"
#include "data/show_event_log_dlg.h"
#include "details/dos_devices_dlg.h"
#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_kill_tree_dlg.h"
#include "engine/confirm_terminate_dlg.h"
#include "desktop_session.h"
#include "frame_test_fixture.h"
#include "recording_output.h"
#include "screen_capture.h"
#include "scankill/database_editor_store.h"
#include "scankill/load_sk_dlg.h"
#include "scankill/multiline_list.h"
#include "scankill/setup_scan_kill_dlg.h"
#include "scankill/stored_data_set_catalog.h"
#include "update/update_check_dlg.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

// Shows dialog modally, as the user sees it, and returns the window that has
// the focus once it has stood on screen a moment (at most 10 s).
wxWindow* FocusWhenShown(wxDialog& dialog) {
    wxWindow* focus = nullptr;
    wxTimer looker;
    int ticks = 0, shownTicks = 0;
    looker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsShownOnScreen()) ++shownTicks;
        if (shownTicks < 6 && ++ticks < 200) return;
        looker.Stop();
        focus = wxWindow::FindFocus();
        dialog.EndModal(wxID_CANCEL);
    });
    looker.Start(50);
    dialog.ShowModal();
    looker.Stop();
    return focus;
}

// Shows dialog modally and, once it has stood on screen a moment, runs the
// steps one by one, 300 ms apart (keys typed as the window system delivers
// them). The dialog's result; a dialog still open 3 s after the last step
// is cancelled.
int AnswerWithKeys(wxDialog& dialog, const std::vector<std::function<void()>>& steps) {
    wxTimer stepper;
    int ticks = 0, shownTicks = 0;
    std::size_t next = 0;
    stepper.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsShownOnScreen()) ++shownTicks;
        ++ticks;
        if (shownTicks < 6 && ticks < 200) return;
        if (next < steps.size()) {
            if (ticks % 6 == 0) steps[next++]();
            return;
        }
        if (ticks > 200 + 6 * static_cast<int>(steps.size()) + 60) {
            stepper.Stop();
            ADD_FAILURE() << "the dialog was still open after the last key";
            dialog.EndModal(wxID_CANCEL);
        }
    });
    stepper.Start(50);
    const int result = dialog.ShowModal();
    stepper.Stop();
    return result;
}

std::string Describe(wxWindow* window) {
    if (window == nullptr) return "nothing";
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " '" + window->GetLabel().utf8_string() + "'";
}

// What gives the opened dialog the keyboard: a window manager (openbox) on
// X; on Windows the system itself.
class KeyboardDesktop {
public:
#ifdef _WIN32
    bool installed() const { return true; }
    bool running() const { return true; }
#else
    bool installed() const { return manager_.installed(); }
    bool running() const { return manager_.running(); }

private:
    WindowManager manager_;
#endif
};

// Never asked: the dialogs are only shown.
class NoPick : public DatabaseFilePicker {
public:
    std::optional<std::string> PickDatabaseFile(wxWindow*) override { return std::nullopt; }
};

class DialogFocusTest : public FrameTest {
protected:
    // A database with two stored data sets, for the dialogs that show them.
    void SetUp() override {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        const DbStatus made = InstallDatabase(DataRolesOf(system_->roles()), folder_.string());
        ASSERT_TRUE(made) << made.message;
        database_.setPath((folder_ / "Quietreaper.sq3").string());
        RecordingEvents rows;
        ASSERT_TRUE(SaveDataSet(database_, rows, {"Evening", 30, 0, {"qr-focus-a.exe", "qr-focus-b.exe"}}, false).status);
        ASSERT_TRUE(SaveDataSet(database_, rows, {"Morning", 60, 0, {"qr-focus-c.exe"}}, false).status);
    }
    RecordingOutput output_;
    NoPick picker_;
    DatabaseEditorStore store_{database_, eventLog_, output_};
    StoredDataSetCatalog catalog_{database_, eventLog_, output_};
};

TEST_F(DialogFocusTest, EachDialogOpensWithTheFocusWhereTheUserStarts) {
    KeyboardDesktop desktop;
    if (!desktop.installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(desktop.running()) << "openbox did not start";
    SteerablePlatform offline;
    offline.internetConnection = false;
    DriveMap drives;
    drives.drives[0] = "/";
    drives.targets[0] = "/dev/root";
    drives.count = 1;
    const struct {
        const char* what;
        std::function<std::unique_ptr<wxDialog>()> make;
        wxWindowID button;
    } cases[] = {
        {"update", [&] {
             return std::make_unique<CUpdateCheckDlg>(
                 nullptr, UpdateCheckDlgParts{offline, settings_, *http_, "127.0.0.1:9", "http://product.example/", {}},
                 false);
         }, wxID_OK},
        {"about", [&] { return std::make_unique<CAboutDlg>(nullptr, system_->roles().network, [](const std::string&) {}); }, wxID_OK},
        {"DOS devices", [&] { return std::make_unique<CShowDOSDevicesDlg>(nullptr, drives); }, wxID_OK},
        {"confirm terminate", [&] {
             return std::make_unique<CConfirmTerminateDlg>(nullptr, 4711, "qr-focus.exe", "/opt/qr-focus.exe");
         }, wxID_OK},
        {"confirm critical", [&] {
             return std::make_unique<CConfirmKillCritProcDlg>(nullptr, 4, "qr-focus.exe", "/opt/qr-focus.exe", system_->roles().facts);
         }, wxID_OK},
        {"confirm tree", [&] {
             return std::make_unique<CConfirmKillTreeDlg>(nullptr, 4711, "qr-focus.exe", 12);
         }, wxID_OK},
        // Its rows are what the user came for: the keys scroll them at once.
        {"event log", [&] {
             return std::make_unique<CShowEventLogDlg>(nullptr, EventLogDialogParts{database_, eventLog_, output_, prompts_});
         }, CShowEventLogDlg::kEventListId},
        // The running processes, to pick the ones to list.
        {"data set editor", [&] {
             return std::make_unique<CSetupScanKillDlg>(
                 nullptr, SetupScanKillParts{scan_, engine_, system_->roles().desktop, settings_, store_,
                                             [](const ScanReport&) {}, PickFromLoader(catalog_), {}, false});
         }, CSetupScanKillDlg::kComputerListId},
        // The stored data sets, to pick one; OK is the default button.
        {"data set loader", [&] { return std::make_unique<CLoadSKDlg>(nullptr, catalog_); }, CLoadSKDlg::kListId},
        // OK is disabled until a database is there: the first step is to locate it.
        {"database location", [&] {
             return std::make_unique<CSetDatabaseDlg>(nullptr, DataRolesOf(system_->roles()), prompts_, picker_);
         }, CSetDatabaseDlg::kLocateId},
    };
    for (const auto& c : cases) {
        std::unique_ptr<wxDialog> dialog = c.make();
        wxWindow* focus = FocusWhenShown(*dialog);
        ASSERT_NE(dialog->FindWindow(c.button), nullptr) << c.what;
        EXPECT_EQ(focus, dialog->FindWindow(c.button)) << c.what << ": the focus is on " << Describe(focus);
        dialog.reset();
        PumpEvents();
    }
}

// The data set loader from the keyboard alone: the arrows pick a row, Tab
// leaves the list and comes back, Enter takes the picked data set.
TEST_F(DialogFocusTest, TheLoaderIsAnsweredWithTheKeys) {
    KeyboardDesktop desktop;
    if (!desktop.installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(desktop.running()) << "openbox did not start";
    CLoadSKDlg dialog(nullptr, catalog_);
    wxUIActionSimulator keys;
    wxWindow* afterTab = nullptr;
    wxWindow* afterBackTab = nullptr;
    int pickedAfterDown = -2;
    const int result = AnswerWithKeys(dialog, {
        [&] { keys.Char(WXK_DOWN); },
        [&] {
            keys.Char(WXK_DOWN);
        },
        [&] {
            pickedAfterDown = dialog.list()->SelectedRow();
            CaptureScreen("loader_picked_with_keys.png");
            keys.Char(WXK_TAB);
        },
        [&] {
            afterTab = wxWindow::FindFocus();
            keys.Char(WXK_TAB, wxMOD_SHIFT);
        },
        [&] {
            afterBackTab = wxWindow::FindFocus();
            keys.Char(WXK_RETURN);
        },
    });
    EXPECT_EQ(pickedAfterDown, 1) << "Down from no row picks the first, again the second";
    EXPECT_EQ(afterTab, static_cast<wxWindow*>(dialog.okButton())) << "Tab goes on to OK; the focus is on " << Describe(afterTab);
    EXPECT_EQ(afterBackTab, static_cast<wxWindow*>(dialog.list())) << "Shift+Tab comes back; the focus is on " << Describe(afterBackTab);
    EXPECT_EQ(result, wxID_OK) << "Enter in the list presses the default button";
    EXPECT_EQ(dialog.PickedDataSet().name, "Morning");
    EXPECT_EQ(dialog.PickedDataSet().processNames, std::vector<std::string>{"qr-focus-c.exe"});
}

// Picks one file, the one the test names.
class PickOne : public DatabaseFilePicker {
public:
    explicit PickOne(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> PickDatabaseFile(wxWindow*) override { return path_; }

private:
    std::string path_;
};

// The database dialog from the keyboard: Enter locates (the focused
// button), and with a database at hand OK takes the focus, so a second
// Enter sets it.
TEST_F(DialogFocusTest, TheDatabaseIsLocatedAndSetWithTwoEnters) {
    KeyboardDesktop desktop;
    if (!desktop.installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(desktop.running()) << "openbox did not start";
    PickOne picker(database_.path());
    CSetDatabaseDlg dialog(nullptr, DataRolesOf(system_->roles()), prompts_, picker);
    wxUIActionSimulator keys;
    wxWindow* afterLocate = nullptr;
    const int result = AnswerWithKeys(dialog, {
        [&] { keys.Char(WXK_RETURN); },
        [&] {
            afterLocate = wxWindow::FindFocus();
            CaptureScreen("database_located_with_keys.png");
            keys.Char(WXK_RETURN);
        },
    });
    EXPECT_EQ(afterLocate, static_cast<wxWindow*>(dialog.OkButton())) << "the focus is on " << Describe(afterLocate);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.ChosenPath(), database_.path());
}

// The event log's limit chosen with the arrow keys: each choice runs the
// query, and the focus stays in the limit list for the next key.
TEST_F(DialogFocusTest, TheEventLogsLimitIsChosenWithTheArrowKeys) {
    KeyboardDesktop desktop;
    if (!desktop.installed()) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(desktop.running()) << "openbox did not start";
    CShowEventLogDlg dialog(nullptr, EventLogDialogParts{database_, eventLog_, output_, prompts_});
    wxUIActionSimulator keys;
    wxWindow* afterOpening = nullptr;
    wxWindow* afterKeys = nullptr;
    int chosen = -2;
    AnswerWithKeys(dialog, {
        [&] {
            afterOpening = wxWindow::FindFocus();
            dialog.limitList()->SetFocus();
        },
        [&] { keys.Char(WXK_DOWN); },
        [&] { keys.Char(WXK_DOWN); },
        [&] {
            afterKeys = wxWindow::FindFocus();
            chosen = dialog.limitList()->GetSelection();
            dialog.EndModal(wxID_OK);
        },
    });
    EXPECT_EQ(afterOpening, dialog.FindWindow(CShowEventLogDlg::kEventListId)) << Describe(afterOpening);
    EXPECT_EQ(chosen, 2) << "two steps down from 100: 500";
    EXPECT_EQ(afterKeys, static_cast<wxWindow*>(dialog.limitList())) << "the focus is on " << Describe(afterKeys);
}

}  // namespace
}  // namespace qr::test
