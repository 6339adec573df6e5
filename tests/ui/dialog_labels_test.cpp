// Every dialog's labels as the font in use draws them: each static text is
// given at least the size its text needs, so none is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "about/about_dlg.h"
#include "about/splash_screen_dlg.h"
#include "data/set_database_dlg.h"
#include "data/show_event_log_dlg.h"
#include "details/dos_devices_dlg.h"
#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_kill_tree_dlg.h"
#include "engine/confirm_terminate_dlg.h"
#include "frame_test_fixture.h"
#include "recording_output.h"
#include "scankill/database_editor_store.h"
#include "scankill/load_sk_dlg.h"
#include "scankill/setup_scan_kill_dlg.h"
#include "scankill/stored_data_set_catalog.h"
#include "screen_capture.h"
#include "update/update_check_dlg.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// Never asked: the dialogs are only shown.
class NoPick : public DatabaseFilePicker {
public:
    std::optional<std::string> PickDatabaseFile(wxWindow*) override { return std::nullopt; }
};

// The labels of window and its children, shown ones only, whose text does
// not fit the size they were given.
void CollectCutLabels(wxWindow& window, std::vector<std::string>& cut) {
    for (wxWindow* child : window.GetChildren()) {
        CollectCutLabels(*child, cut);
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (label == nullptr || !label->IsShown() || label->GetLabel().empty()) continue;
        // A label that ends its text in "..." by design is not cut.
        if (label->HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_START)) continue;
        const wxSize needed = label->GetBestSize();
        const wxSize given = label->GetSize();
        const std::string text = "'" + label->GetLabel().utf8_string() + "'";
        if (needed.x > given.x || needed.y > given.y) {
            cut.push_back(text + " needs " + std::to_string(needed.x) + "x" + std::to_string(needed.y) + ", has " +
                          std::to_string(given.x) + "x" + std::to_string(given.y));
            continue;
        }
        // A control beside it that reaches into its letters covers part of
        // them (trailing blanks may be covered).
        int inkWidth = 0;
        for (wxString line : wxSplit(label->GetLabelText(), '\n', '\0'))
            inkWidth = std::max(inkWidth, label->GetTextExtent(line.Trim(true)).x);
        const wxRect textArea(label->GetPosition(), wxSize(inkWidth, needed.y));
        for (wxWindow* sibling : window.GetChildren()) {
            if (sibling == label || !sibling->IsShown() || dynamic_cast<wxStaticBox*>(sibling) != nullptr) continue;
            if (sibling->GetRect().Intersects(textArea))
                cut.push_back(text + " is covered by " +
                              wxString(sibling->GetClassInfo()->GetClassName()).utf8_string() + " '" +
                              sibling->GetLabel().utf8_string() + "'");
        }
    }
}

TEST_F(FrameTest, EveryDialogsLabelsFitTheirText) {
    SteerablePlatform offline;
    offline.internetConnection = false;
    DriveMap drives;
    drives.drives[0] = "C:";
    drives.targets[0] = "\\Device\\HarddiskVolume1";
    drives.count = 1;
    NoPick picker;
    RecordingOutput output;
    DatabaseEditorStore store(database_, eventLog_, output);
    StoredDataSetCatalog catalog(database_, eventLog_, output);
    const struct {
        const char* what;
        std::function<std::unique_ptr<wxDialog>()> make;
    } cases[] = {
        {"update", [&] {
             return std::make_unique<CUpdateCheckDlg>(
                 nullptr, UpdateCheckDlgParts{offline, settings_, *http_, "127.0.0.1:9", "http://product.example/", {}},
                 false);
         }},
        {"about", [&] { return std::make_unique<CAboutDlg>(nullptr, system_->roles().network, [](const std::string&) {}); }},
        {"splash", [&] { return std::make_unique<CSplashScreenDlg>(nullptr); }},
        {"DOS devices", [&] { return std::make_unique<CShowDOSDevicesDlg>(nullptr, drives); }},
        {"confirm terminate", [&] {
             return std::make_unique<CConfirmTerminateDlg>(nullptr, 4711, "qr-labels.exe", "/opt/qr-labels.exe");
         }},
        {"confirm critical", [&] {
             return std::make_unique<CConfirmKillCritProcDlg>(nullptr, 4, "qr-labels.exe", "/opt/qr-labels.exe",
                                                              system_->roles().facts);
         }},
        {"confirm tree", [&] {
             return std::make_unique<CConfirmKillTreeDlg>(nullptr, 4711, "qr-labels.exe", 12);
         }},
        {"database location", [&] { return std::make_unique<CSetDatabaseDlg>(nullptr, DataRolesOf(system_->roles()), prompts_, picker); }},
        {"event log", [&] {
             return std::make_unique<CShowEventLogDlg>(nullptr, EventLogDialogParts{database_, eventLog_, output, prompts_});
         }},
        {"data set editor", [&] {
             return std::make_unique<CSetupScanKillDlg>(
                 nullptr, SetupScanKillParts{scan_, engine_, system_->roles().desktop, settings_, store,
                                             [](const ScanReport&) {}, PickFromLoader(catalog), {}, false});
         }},
        {"data set loader", [&] { return std::make_unique<CLoadSKDlg>(nullptr, catalog); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<wxDialog> dialog = c.make();
        dialog->Show();
        PumpFor(300ms);
        std::vector<std::string> cut;
        CollectCutLabels(*dialog, cut);
        EXPECT_TRUE(cut.empty()) << c.what << ": " << ::testing::PrintToString(cut);
        ASSERT_NO_FATAL_FAILURE(CaptureScreen(std::string("labels_") + c.what + ".png"));
        dialog->Hide();
        dialog.reset();
        PumpEvents();
    }
}

}  // namespace
}  // namespace qr::test
