// The database location dialog and the DOS devices dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "data/set_database_dlg.h"
#include "details/dos_devices_dlg.h"
#include "engine/process_entry.h"
#include "recording_prompts.h"
#include "settings_root.h"
#include "child_process.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;

// A temporary PROGRAMDATA (and settings home) for one test.
class ProgramDataFolder {
public:
    ProgramDataFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("qr-dlg-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_ / "config");
        env_.emplace(EnvironmentChanges{{"PROGRAMDATA", path_.string()}});
        settingsRoot_.emplace(path_ / "config");
    }
    ~ProgramDataFolder() {
        settingsRoot_.reset();
        env_.reset();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    std::optional<ScopedEnvironment> env_;
    std::optional<ScopedSettingsRoot> settingsRoot_;
};

bool OkEnabled(CSetDatabaseDlg& dialog) {
    wxUpdateUIEvent event(wxID_OK);
    event.SetEventObject(dialog.OkButton());
    dialog.GetEventHandler()->ProcessEvent(event);
    return event.GetEnabled() && dialog.OkButton()->IsEnabled();
}

std::string Status(CSetDatabaseDlg& dialog) { return std::string(dialog.StatusLine()->GetLabel().utf8_str()); }

// The file the open-file dialog would return (nothing: its Cancel).
class FixedPick : public DatabaseFilePicker {
public:
    std::optional<std::string> PickDatabaseFile(wxWindow*) override { return file; }
    std::optional<std::string> file;
};

// Answers the location dialog as the test says, after what the user did in it.
class ScriptedAnswer : public DialogAnswerer {
public:
    int Answer(wxDialog& dialog) override {
        auto& location = dynamic_cast<CSetDatabaseDlg&>(dialog);
        if (locateFirst) location.Locate();
        return result;
    }
    bool locateFirst = true;
    int result = wxID_OK;
};

TEST(SetDatabaseDlg, CreateEnablesOkAndShowsThePath) {
    ProgramDataFolder folder;
    const auto owned = platform::CreateSystemPlatform();
    const DataRoles system = DataRolesOf(owned->roles());
    fs::create_directories(folder.path() / "Velmor Quietreaper");
    RecordingPrompts messages;
    FixedPick picker;
    CSetDatabaseDlg dialog(nullptr, system, messages, picker);
    EXPECT_EQ(std::string(dialog.GetTitle().utf8_str()), " Location/Creation of Quietreaper Database");
    EXPECT_FALSE(dialog.OkButton()->IsEnabled());
    EXPECT_EQ(Status(dialog), "");

    dialog.Create();
    const std::string expected = (folder.path() / "Velmor Quietreaper" / "Quietreaper.sq3").string();
    EXPECT_EQ(dialog.ChosenPath(), expected);
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_EQ(Status(dialog), "Velmor Quietreaper Database Created: " + expected + " ");
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"Velmor Quietreaper Database Tables and Indexes Created Successfully..."});
}

TEST(SetDatabaseDlg, FailedCreateAndCancelledLocateChangeNothing) {
    ProgramDataFolder folder;
    // A file where the program's folder belongs: no folder, no database.
    std::ofstream(folder.path() / "Velmor Quietreaper") << "a file, not a folder";
    const auto owned = platform::CreateSystemPlatform();
    const DataRoles system = DataRolesOf(owned->roles());
    RecordingPrompts messages;
    FixedPick picker;
    CSetDatabaseDlg dialog(nullptr, system, messages, picker);
    dialog.Create();
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_EQ(Status(dialog), "");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].starts_with("Error occured while Creating Velmor Quietreaper Database... \n"));

    dialog.Locate();
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_EQ(Status(dialog), "");

    picker.file = "/data/my base.sq3";
    dialog.Locate();
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_EQ(dialog.ChosenPath(), "/data/my base.sq3");
    EXPECT_EQ(Status(dialog), "Database Path: /data/my base.sq3 ");
}

TEST(SetDatabaseDlg, PromptAnswersWithThePathOnlyOnOk) {
    ProgramDataFolder folder;
    const auto owned = platform::CreateSystemPlatform();
    const DataRoles system = DataRolesOf(owned->roles());
    FixedPick picker;
    picker.file = "/srv/q.sq3";
    ScriptedAnswer answer;
    WxUserPrompts prompts(system, answer, picker);
    EXPECT_EQ(prompts.AskDatabaseLocation(), std::optional<std::string>("/srv/q.sq3"));

    RecordingPrompts messages;
    answer.result = wxID_CANCEL;
    EXPECT_EQ(AskDatabaseLocationWithDialog(nullptr, system, messages, answer, picker),
              std::nullopt);
    answer.result = wxID_OK;  // OK while still disabled
    answer.locateFirst = false;
    EXPECT_EQ(AskDatabaseLocationWithDialog(nullptr, system, messages, answer, picker),
              std::nullopt);
}

DriveMap MapOf(const std::vector<platform::DriveMapping>& drives) {
    DriveMap map;
    for (const auto& d : drives) {
        const auto i = static_cast<std::size_t>(map.count++);
        map.drives[i] = d.drive;
        map.targets[i] = d.target;
        map.sources[i] = d.source;
    }
    return map;
}

std::vector<std::pair<std::string, std::string>> Rows(wxListCtrl& list) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < list.GetItemCount(); ++r)
        rows.emplace_back(std::string(list.GetItemText(r, 0).utf8_str()), std::string(list.GetItemText(r, 1).utf8_str()));
    return rows;
}

TEST(ShowDOSDevicesDlg, RowsInNameOrderWithTheirMapping) {
    using Rowset = std::vector<std::pair<std::string, std::string>>;
    // Windows-style drives (no source: the target is the mapping) and mount
    // points (the source is the mapping), given out of order.
    const DriveMap windows = MapOf({{"Z:", "\\Device\\Mup\\z", ""},
                                    {"C:", "\\Device\\HarddiskVolume3", ""},
                                    {"d:", "\\Device\\CdRom0", ""}});
    CShowDOSDevicesDlg a(nullptr, windows);
    EXPECT_EQ(std::string(a.GetTitle().utf8_str()), "Show DOS Devices ");
    EXPECT_EQ(a.CountEdit()->GetValue(), "3");
    EXPECT_EQ(Rows(*a.List()),
              (Rowset{{"C:", "\\Device\\HarddiskVolume3"}, {"d:", "\\Device\\CdRom0"}, {"Z:", "\\Device\\Mup\\z"}}));

    const DriveMap mounts = MapOf({{"/home", "/home", "/dev/vdb1"}, {"/", "/", "/dev/vda1"}});
    CShowDOSDevicesDlg b(nullptr, mounts);
    EXPECT_EQ(Rows(*b.List()), (Rowset{{"/", "/dev/vda1"}, {"/home", "/dev/vdb1"}}));

    CShowDOSDevicesDlg empty(nullptr, DriveMap{});
    EXPECT_EQ(empty.CountEdit()->GetValue(), "0");
    EXPECT_EQ(empty.List()->GetItemCount(), 0);
    ASSERT_EQ(empty.List()->GetColumnCount(), 2);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    empty.List()->GetColumn(1, heading);
    EXPECT_EQ(heading.GetText(), "Device Mapping");
}

TEST(ShowDOSDevicesDlg, GrowingStretchesTheListAndMovesOkDown) {
    CShowDOSDevicesDlg dialog(nullptr, MapOf({{"C:", "\\Device\\HarddiskVolume3", ""}}));
    dialog.Show();
    Pump();
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    const wxRect list = dialog.List()->GetRect();
    const wxRect button = ok->GetRect();
    const wxSize client = dialog.GetClientSize();
    dialog.SetClientSize(client + wxSize(100, 50));
    PumpUntil([&] { return dialog.GetClientSize() == client + wxSize(100, 50); }, std::chrono::milliseconds(500));
    Pump();
    wxSizeEvent size(dialog.GetSize(), dialog.GetId());
    size.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(size);
    const wxSize grown = dialog.GetClientSize() - client;
    EXPECT_EQ(dialog.List()->GetRect().GetSize(), list.GetSize() + grown);
    EXPECT_EQ(ok->GetRect().GetPosition(), button.GetPosition() + wxPoint(0, grown.y));
    EXPECT_EQ(ok->GetRect().GetSize(), button.GetSize());
    dialog.Hide();
}

}  // namespace
}  // namespace qr::test
