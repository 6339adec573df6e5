// The data set editor over a real database in a temporary folder, a settings
// key of its own and real helper processes among the running ones: the first
// fill, the move buttons, sorting, browsing, saving, loading, OK and Cancel.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "data/data_set_store.h"
#include "data/database.h"
#include "data/database_queries.h"
#include "data/event_log_queue.h"
#include "engine/process_engine.h"
#include "scankill/browse_file_dialog.h"
#include "scankill/database_editor_store.h"
#include "scankill/load_sk_dlg.h"
#include "scankill/multiline_list.h"
#include "scankill/setup_scan_kill_dlg.h"
#include "scankill/stored_data_set_catalog.h"
#include "settings/settings_store.h"
#include "ui/process_list_ctrl.h"
#include "database_test_fixture.h"
#include "child_process.h"
#include "screen_capture.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr const char* kSleeper = "qr_helper_sleeper";
constexpr const char* kStubborn = "qr_helper_stubborn";

// Names in order without regard to the case of ASCII letters, byte by byte.
bool BeforeIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

class SetupScanKillDlgTest : public DatabaseTest {
protected:
    SetupScanKillDlgTest() : DatabaseTest("qr-editor-") {}
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(folder_ / "config");
        configHome_.emplace(EnvironmentChanges{{"XDG_CONFIG_HOME", (folder_ / "config").string()}});
        ASSERT_TRUE(platform_.createSettingsKey(kSettingsKey).ok());

        for (const char* name : {kSleeper, kSleeper, kStubborn}) {
            helpers_.push_back(std::make_unique<HelperProcess>(HelperPath(name)));
            ASSERT_TRUE(helpers_.back()->WaitReady()) << name;
        }
        engine_ = std::make_unique<ProcessEngine>(EngineRolesFrom(platform_));
        engine_->TakeSnapshot(true);
        // The sleepers have an icon of their own, also those of other test
        // runs on the machine (the scan list shows the first listed one's);
        // the stubborn helper has none.
        ASSERT_GE(engine_->FindEntry(helpers_[0]->pid()), 0);
        for (int i = 0; i < engine_->table().count; ++i)
            if (engine_->table()[i].name == kSleeper)
                platform_.iconFiles[engine_->table()[i].path] = QR_SOURCE_DIR "/src/resources/art/quietreaper.svg";
    }

    void TearDown() override {
        delete dialog_;
        helpers_.clear();
        configHome_.reset();
        DatabaseTest::TearDown();
    }

    // Opens the dialog as the view would (but modeless); waits at most 5 s
    // for its first fill.
    CSetupScanKillDlg& Open() {
        dialog_ = new CSetupScanKillDlg(nullptr, {active_, *engine_, platform_, settings_, store_,
                                                  [this](const ScanReport& r) { reports_.push_back(r); },
                                                  [this](wxWindow& parent) { return pick_(parent); },
                                                  [this](wxFileDialog& d) { return answerFileDialog_(d); }, true});
        dialog_->Show();
        EXPECT_TRUE(PumpUntil([this] { return dialog_->FirstFillDone(); }, std::chrono::seconds(5)));
        return *dialog_;
    }

    void Press(int id) {
        wxWindow* button = dialog_->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent pressed(wxEVT_BUTTON, id);
        pressed.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(pressed);
    }
    void Choose(wxChoice* list, int index) {
        list->SetSelection(index);
        wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(index);
        list->GetEventHandler()->ProcessEvent(chosen);
    }
    void ClickHeader(wxListCtrl* list, int column) {
        wxListEvent clicked(wxEVT_LIST_COL_CLICK, list->GetId());
        clicked.SetEventObject(list);
        clicked.m_col = column;
        list->GetEventHandler()->ProcessEvent(clicked);
    }
    void TypeName(const std::string& name) { dialog_->nameField()->SetValue(wxString::FromUTF8(name)); }
    bool SaveEnabled() {
        dialog_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog_->saveButton()->IsEnabled();
    }

    // Selects the computer list's rows of these processes, nothing else.
    void SelectProcesses(const std::vector<std::uint32_t>& pids) {
        wxListCtrl& list = *dialog_->computerList();
        list.SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        for (std::uint32_t pid : pids) {
            const long row = RowOfProcess(list, pid);
            ASSERT_GE(row, 0) << pid;
            list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    void SelectScanNames(const Names& names) {
        wxListCtrl& list = *dialog_->scanList();
        list.SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        for (int row = 0; row < list.GetItemCount(); ++row)
            for (const std::string& name : names)
                if (list.GetItemText(row, 1).utf8_string() == name)
                    list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    Names ScanNames() { return ColumnTexts(*dialog_->scanList(), 1); }
    int ScanImage(int row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        dialog_->scanList()->GetItem(item);
        return item.GetImage();
    }
    std::optional<std::string> AutoStartName() {
        std::string value;
        if (!settings_.ReadString("ScanKillAutoStartName", value).ok()) return std::nullopt;
        return value;
    }
    void StoreDataSet(const std::string& name, std::int32_t frequency, int type, const Names& names) {
        ScanKillDataSet dataSet{name, frequency, type, names};
        ASSERT_TRUE(store_.SaveDataSet(dataSet, false));
    }

    // Answers the data set loader once its modal loop runs: clicks a row (-1:
    // none) as the list reports a click, then presses a button.
    void AnswerLoader(int row, int button) {
        wxTheApp->CallAfter([row, button] {
            CLoadSKDlg* loader = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* shown = dynamic_cast<CLoadSKDlg*>(window); shown != nullptr && shown->IsModal()) loader = shown;
            ASSERT_NE(loader, nullptr) << "the loader is not shown";
            if (row >= 0) {
                loader->list()->SelectRow(row);
                wxCommandEvent click(EVT_MULTILINE_LIST, CLoadSKDlg::kListId);
                click.SetEventObject(loader->list());
                loader->list()->HandleWindowEvent(click);
            }
            wxCommandEvent pressed(wxEVT_BUTTON, button);
            pressed.SetEventObject(loader->FindWindow(button));
            loader->FindWindow(button)->HandleWindowEvent(pressed);
        });
    }

    std::optional<ScopedEnvironment> configHome_;
    SteerablePlatform platform_;
    SettingsStore settings_{platform_};
    std::vector<std::unique_ptr<HelperProcess>> helpers_;
    std::unique_ptr<ProcessEngine> engine_;
    ScanKillEngine active_{std::string("Undefined")};
    RecordingOutput output_;
    DatabaseEditorStore store_{database_, events_, output_};
    std::vector<ScanReport> reports_;
    std::optional<ScanKillDataSet> picked_;
    std::function<std::optional<ScanKillDataSet>(wxWindow&)> pick_ = [this](wxWindow&) { return picked_; };
    StoredDataSetCatalog catalog_{database_, events_, output_};
    std::function<std::optional<std::string>(wxFileDialog&)> answerFileDialog_ = [](wxFileDialog&) {
        return std::optional<std::string>();
    };
    CSetupScanKillDlg* dialog_ = nullptr;
};

TEST_F(SetupScanKillDlgTest, OpensOnTheActiveDataSetAndFillsTheListsOnceShown) {
    active_.frequency = 61;
    active_.startupType = 1;
    active_.scanKillList.Add(kStubborn);
    active_.scanKillList.Add("not_running.exe");
    dialog_ = new CSetupScanKillDlg(nullptr, {active_, *engine_, platform_, settings_, store_, {}, {}, {}, true});
    EXPECT_EQ(dialog_->GetTitle(), "Configure Scan and Kill Data Set ");
    EXPECT_EQ(dialog_->frequencyList()->GetCount(), 56u);
    EXPECT_EQ(dialog_->frequencyList()->GetStringSelection(), "1 Min.");
    EXPECT_EQ(dialog_->startupList()->GetStringSelection(), "Start Scan and Kill Automatically");
    EXPECT_EQ(dialog_->nameField()->GetValue(), "");
    EXPECT_EQ(dialog_->instantCheck()->GetLabel(), "Kill at Start of Listed Processes (Instant)");
    EXPECT_TRUE(dialog_->instantCheck()->GetValue()) << "on unless turned off";
    EXPECT_FALSE(dialog_->FirstFillDone());
    EXPECT_EQ(dialog_->computerList()->GetItemCount(), 0) << "filled after the dialog is shown";
    delete dialog_;
    dialog_ = nullptr;

    CSetupScanKillDlg& dialog = Open();
    EXPECT_EQ(dialog.computerList()->GetItemCount(), engine_->table().count);
    EXPECT_EQ(dialog.computerList()->GetColumnCount(), 6);
    EXPECT_EQ(ScanNames(), (Names{kStubborn, "not_running.exe"}));
    EXPECT_EQ(ScanImage(0), 0) << "the stubborn helper has no icon of its own";
    EXPECT_EQ(ScanImage(1), 0);
    EXPECT_EQ(dialog.storedNames(), (Names{kNoDataText}));
    EXPECT_FALSE(SaveEnabled()) << "no name";

    // Sorted by name, ascending, without regard to case.
    const Names shown = ColumnTexts(*dialog.computerList(), 1);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), BeforeIgnoringCase));
    const long row = RowOfProcess(*dialog.computerList(), helpers_[0]->pid());
    ASSERT_GE(row, 0);
    EXPECT_EQ(dialog.computerList()->GetItemText(row, 3), "64 Bits");
    EXPECT_EQ(dialog.computerList()->GetItemText(row, 5).utf8_string(),
              engine_->table()[engine_->FindEntry(helpers_[0]->pid())].path);
}

TEST_F(SetupScanKillDlgTest, MoveButtonsAddOnceRemoveSelectedAndRemoveAll) {
    CSetupScanKillDlg& dialog = Open();
    SelectProcesses({helpers_[2]->pid(), helpers_[0]->pid(), helpers_[1]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    // In list order (by name): both sleepers give one name.
    EXPECT_EQ(ScanNames(), (Names{kSleeper, kStubborn}));
    EXPECT_GT(ScanImage(0), 0) << "the sleeper's own icon";
    EXPECT_EQ(ScanImage(1), 0) << "the default process icon";

    SelectProcesses({helpers_[1]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    EXPECT_EQ(ScanNames(), (Names{kSleeper, kStubborn}));

    TypeName("Games");
    EXPECT_TRUE(SaveEnabled());
    TypeName("Undefined");
    EXPECT_FALSE(SaveEnabled());
    TypeName("Games");

    SelectScanNames({kSleeper});
    Press(CSetupScanKillDlg::kMoveLeftId);
    EXPECT_EQ(ScanNames(), (Names{kStubborn}));
    EXPECT_EQ(dialog.editor().names(), (Names{kStubborn}));

    Press(CSetupScanKillDlg::kRemoveAllId);
    EXPECT_TRUE(ScanNames().empty());
    EXPECT_FALSE(SaveEnabled()) << "an empty list";
    EXPECT_TRUE(reports_.empty()) << "moving names reports nothing";
    EXPECT_TRUE(active_.scanKillList.names().empty()) << "the active data set waits for OK";
}

// Every row of the computer list is marked exactly when its name is listed.
void ExpectMarksFollow(const ProcessListCtrl& list, const Names& listed) {
    int marked = 0;
    for (long row = 0; row < list.RowCount(); ++row) {
        const std::string& name = list.Row(row).texts[1];
        const bool isListed = std::find(listed.begin(), listed.end(), name) != listed.end();
        EXPECT_EQ(list.Row(row).marked, isListed) << name;
        marked += list.Row(row).marked ? 1 : 0;
    }
    if (!listed.empty()) {
        EXPECT_GT(marked, 0);
    }
}

TEST_F(SetupScanKillDlgTest, RunningProcessesOfListedNamesAreMarkedAsTheListChanges) {
    active_.scanKillList.Add(kStubborn);
    CSetupScanKillDlg& dialog = Open();
    ExpectMarksFollow(*dialog.computerList(), {kStubborn});

    SelectProcesses({helpers_[0]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    ExpectMarksFollow(*dialog.computerList(), {kStubborn, kSleeper});

    ClickHeader(dialog.computerList(), 2);
    ExpectMarksFollow(*dialog.computerList(), {kStubborn, kSleeper});
    Press(CSetupScanKillDlg::kUpdateId);
    ExpectMarksFollow(*dialog.computerList(), {kStubborn, kSleeper});

    SelectScanNames({kStubborn});
    Press(CSetupScanKillDlg::kMoveLeftId);
    ExpectMarksFollow(*dialog.computerList(), {kSleeper});
    Press(CSetupScanKillDlg::kRemoveAllId);
    ExpectMarksFollow(*dialog.computerList(), {});
}

TEST_F(SetupScanKillDlgTest, HeaderClicksSortTheComputerList) {
    CSetupScanKillDlg& dialog = Open();
    wxListCtrl* computer = dialog.computerList();
    auto ids = [&] {
        std::vector<long> values;
        for (const std::string& text : ColumnTexts(*computer, 2)) values.push_back(std::stol(text));
        return values;
    };
    ClickHeader(computer, 2);
    std::vector<long> shown = ids();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "ids compare as numbers";
    ClickHeader(computer, 2);
    shown = ids();
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "a second click reverses";
    EXPECT_FALSE(dialog.sortAscending());

    ClickHeader(computer, 0);  // the icons: nothing happens
    EXPECT_EQ(dialog.sortColumn(), 2);
    EXPECT_EQ(ids(), shown);

    // The scan list's headers sort the computer list too, ascending on a new column.
    ClickHeader(dialog.scanList(), 1);
    EXPECT_EQ(dialog.sortColumn(), 1);
    EXPECT_TRUE(dialog.sortAscending());
    const Names names = ColumnTexts(*computer, 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), BeforeIgnoringCase));

    // "Update Process List" takes a new snapshot and sorts by name again.
    HelperProcess later(HelperPath(kStubborn));
    ASSERT_TRUE(later.WaitReady());
    ClickHeader(computer, 2);
    Press(CSetupScanKillDlg::kUpdateId);
    EXPECT_GE(RowOfProcess(*computer, later.pid()), 0);
    EXPECT_EQ(dialog.sortColumn(), 1);
}

TEST_F(SetupScanKillDlgTest, BrowsingAddsTheFileNameAsItStands) {
    std::string wildcard;
    int filterIndex = -1;
    answerFileDialog_ = [&](wxFileDialog& chooser) {
        wildcard = chooser.GetWildcard().utf8_string();
        filterIndex = chooser.GetFilterIndex();
        return std::optional<std::string>(HelperPath(kStubborn));
    };
    CSetupScanKillDlg& dialog = Open();
    Press(CSetupScanKillDlg::kBrowseId);
    EXPECT_EQ(ScanNames(), (Names{kStubborn}));
    EXPECT_NE(wildcard.find("Executable Files (.exe)|*.exe"), std::string::npos) << wildcard;
    EXPECT_NE(wildcard.find("All Files (*.*)|*.*"), std::string::npos) << wildcard;
    EXPECT_EQ(filterIndex, 1) << "starts with the executable files";

    answerFileDialog_ = [](wxFileDialog&) { return std::optional<std::string>(); };
    Press(CSetupScanKillDlg::kBrowseId);
    EXPECT_EQ(dialog.editor().names(), (Names{kStubborn}));
}

// A name typed beside the list and added with Enter or the Add button, by the
// rules of a browsed one: once, with its case, and a full list says so in
// the dialog. A data set name of blanks alone cannot be saved.
TEST_F(SetupScanKillDlgTest, TypedNamesAreAddedWithEnterOrAddAndAFullListSaysSo) {
    CSetupScanKillDlg& dialog = Open();
    wxTextCtrl& field = *dialog.typedNameField();
    auto typeAndEnter = [&](const std::string& text) {
        field.SetFocus();
        field.SetValue(wxString::FromUTF8(text));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field.GetId());
        enter.SetEventObject(&field);
        field.GetEventHandler()->ProcessEvent(enter);
    };
    auto typeAndAdd = [&](const std::string& text) {
        field.SetValue(wxString::FromUTF8(text));
        Press(CSetupScanKillDlg::kAddTypedId);
    };
    typeAndEnter("notepad.exe");
    typeAndAdd("  NotePad.exe ");
    typeAndEnter("notepad.exe");
    typeAndAdd("/opt/tools/qr-typed-tool");
    typeAndEnter("   ");
    EXPECT_EQ(ScanNames(), (Names{"notepad.exe", "NotePad.exe", "qr-typed-tool"}));
    EXPECT_EQ(field.GetValue(), "   ") << "blanks alone add nothing and stay for the user to see";
    typeAndEnter("games.exe");
    EXPECT_EQ(field.GetValue(), "") << "an added name leaves the field empty for the next";
    EXPECT_EQ(dialog.statusLine()->GetLabelText(), "");

    TypeName("   ");
    EXPECT_FALSE(SaveEnabled()) << "a name of blanks alone";
    TypeName("Typed");
    EXPECT_TRUE(SaveEnabled());

    // Filled to the limit through the field, the next name is refused in the dialog.
    for (int i = static_cast<int>(ScanNames().size()); i < 1024; ++i) typeAndAdd("p" + std::to_string(i));
    ASSERT_EQ(ScanNames().size(), 1024u);
    typeAndEnter("one-too-many.exe");
    EXPECT_EQ(ScanNames().size(), 1024u);
    const std::string said = dialog.statusLine()->GetLabelText().utf8_string();
    EXPECT_NE(said.find("one-too-many.exe"), std::string::npos) << said;
    EXPECT_NE(said.find("1024"), std::string::npos) << said;
    EXPECT_EQ(field.GetValue(), "one-too-many.exe") << "the refused name stays in the field";
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_.back().text.find("one-too-many.exe") != std::string::npos, true);
    dialog.scanList()->EnsureVisible(1023);
    dialog.Raise();
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_NO_FATAL_FAILURE(CaptureScreen("setup_scan_kill_dialog_full_list.png"));

    // A name moved across now is refused the same way.
    SelectProcesses({helpers_[2]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    EXPECT_NE(dialog.statusLine()->GetLabelText().utf8_string().find(kStubborn), std::string::npos);
}

// The "All Executable Files" entry shows the files this user may run,
// whatever their name, and no others.
TEST_F(SetupScanKillDlgTest, TheExecutableFilesFilterShowsRunnableFilesOnly) {
    const fs::path script = folder_ / "tool";
    const fs::path text = folder_ / "notes.exe";
    std::ofstream(script) << "#!/bin/sh\n";
    std::ofstream(text) << "text\n";
    fs::permissions(script, fs::perms::owner_all);
    fs::permissions(text, fs::perms::owner_read | fs::perms::owner_write);

    const std::unique_ptr<wxFileDialog> chooser = MakeBrowseFileDialog(nullptr);
    GtkFileChooser* native = GTK_FILE_CHOOSER(chooser->GetHandle());
    GSList* filters = gtk_file_chooser_list_filters(native);
    ASSERT_EQ(g_slist_length(filters), 3u);
    auto shows = [&](int filterIndex, const fs::path& path) {
        auto* filter = static_cast<GtkFileFilter*>(g_slist_nth_data(filters, static_cast<guint>(filterIndex)));
        const std::string name = path.filename().string();
        const std::string full = path.string();
        GtkFileFilterInfo info{};
        info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
        info.filename = full.c_str();
        info.display_name = name.c_str();
        return gtk_file_filter_filter(filter, &info) != FALSE;
    };
    EXPECT_EQ(std::string(gtk_file_filter_get_name(static_cast<GtkFileFilter*>(g_slist_nth_data(filters, 1)))),
              "All Executable Files");
    EXPECT_TRUE(shows(1, script));
    EXPECT_TRUE(shows(1, HelperPath(kSleeper)));
    EXPECT_FALSE(shows(1, text)) << "a name is no permission";
    EXPECT_FALSE(shows(1, folder_ / "missing"));
    EXPECT_TRUE(shows(0, text));
    EXPECT_FALSE(shows(0, script));
    EXPECT_TRUE(shows(2, text));
    g_slist_free(filters);
}

TEST_F(SetupScanKillDlgTest, SavingStoresTheControlsAndReplacesASetOfTheSameName) {
    StoreDataSet("Apps", 60, 1, {"x.exe"});
    CSetupScanKillDlg& dialog = Open();
    EXPECT_EQ(dialog.storedNames(), (Names{"Apps"}));

    SelectProcesses({helpers_[2]->pid(), helpers_[0]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    TypeName("Games");
    Choose(dialog.frequencyList(), 24);  // "2 Min."
    Choose(dialog.startupList(), 1);
    ASSERT_TRUE(SaveEnabled());
    Press(CSetupScanKillDlg::kSaveId);

    DataSetLoad games = LoadDataSet(database_, "Games");
    EXPECT_EQ(games.dataSet.frequency, 120);
    EXPECT_EQ(games.dataSet.startupType, 1);
    EXPECT_EQ(games.dataSet.processNames, (Names{kSleeper, kStubborn}));
    EXPECT_EQ(LoadDataSet(database_, "Apps").dataSet.startupType, 0) << "one automatic data set at most";
    const std::string saved = "Scan and Kill Data Set Saved to Database under the Name Games";
    EXPECT_TRUE(output_.Contains(saved));
    const std::vector<std::string> events = LoggedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), saved), 1);
    EXPECT_EQ(dialog.storedNames(), (Names{"Apps", "Games"}));

    // The same name again: the stored set is replaced, not doubled.
    SelectScanNames({kSleeper});
    Press(CSetupScanKillDlg::kMoveLeftId);
    Choose(dialog.startupList(), 0);
    Press(CSetupScanKillDlg::kSaveId);
    games = LoadDataSet(database_, "Games");
    EXPECT_EQ(games.dataSet.processNames, (Names{kStubborn}));
    EXPECT_EQ(games.dataSet.startupType, 0);
    EXPECT_EQ(ListDataSets(database_).count, 2);
    EXPECT_EQ(active_.dataSetName, "Undefined") << "saving hands nothing to the engine";
    EXPECT_FALSE(AutoStartName());
}

TEST_F(SetupScanKillDlgTest, LoadingThroughTheLoaderShowsTheChosenSetStartedManually) {
    StoreDataSet("Other", 5, 0, {"c.exe"});
    StoreDataSet("Stored", 3600, 1, {"b.exe", kSleeper});
    pick_ = PickFromLoader(catalog_);
    CSetupScanKillDlg& dialog = Open();
    Choose(dialog.frequencyList(), 0);
    TypeName("Typed");

    // Cancelled: the controls show the copy again, which typing did not change.
    AnswerLoader(1, CLoadSKDlg::kCancelId);
    Press(CSetupScanKillDlg::kLoadId);
    EXPECT_EQ(dialog.nameField()->GetValue(), "");
    EXPECT_EQ(dialog.frequencyList()->GetStringSelection(), "1 Sec.");
    EXPECT_TRUE(ScanNames().empty());

    AnswerLoader(1, CLoadSKDlg::kOkId);
    Press(CSetupScanKillDlg::kLoadId);
    EXPECT_EQ(dialog.nameField()->GetValue(), "Stored");
    EXPECT_EQ(dialog.frequencyList()->GetStringSelection(), "1 Hour");
    EXPECT_EQ(dialog.startupList()->GetStringSelection(), "Start Scan and Kill  Manually");
    EXPECT_EQ(ScanNames(), (Names{"b.exe", kSleeper}));
    EXPECT_EQ(ScanImage(0), 0);
    EXPECT_GT(ScanImage(1), 0) << "a running process's icon";
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(dialog.editor().copy().startupType, 0);
}

TEST_F(SetupScanKillDlgTest, OkMakesTheEditedSetActiveWithoutSavingIt) {
    CSetupScanKillDlg& dialog = Open();
    SelectProcesses({helpers_[0]->pid(), helpers_[2]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    TypeName("Games");
    Choose(dialog.frequencyList(), 55);  // "24 Hours"
    Choose(dialog.startupList(), 1);
    dialog.instantCheck()->SetValue(false);
    Press(wxID_OK);

    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(AutoStartName(), "Games");
    EXPECT_FALSE(active_.instantScanKill);
    const auto instant = platform_.readSetting(kSettingsKey, "InstantScanKill", sizeof(std::uint32_t));
    ASSERT_TRUE(instant.ok());
    EXPECT_EQ(instant.value().kind, platform::ValueKind::Number);
    EXPECT_EQ(instant.value().bytes, std::string(4, '\0'));
    const auto stored = platform_.readSetting(kSettingsKey, "ScanKillAutoStartName", kSettingBufferBytes);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value().kind, platform::ValueKind::ExpandableText);
    EXPECT_EQ(active_.dataSetName, "Games");
    EXPECT_EQ(active_.frequency, 86400);
    EXPECT_EQ(active_.startupType, 1);
    EXPECT_EQ(active_.scanKillList.names(), (Names{kSleeper, kStubborn}));
    EXPECT_EQ(ListDataSets(database_).count, 0) << "OK saves nothing";
    EXPECT_TRUE(reports_.empty());
}

// The key file cannot be written (its folder is a regular file): the set
// is active all the same, and a line per setting says it was not stored.
TEST_F(SetupScanKillDlgTest, OkOnAnUnwritableKeyTellsWhichSettingsWereNotStored) {
    CSetupScanKillDlg& dialog = Open();
    const fs::path keyFolder = folder_ / "config" / "Velmor" / "Velmor Quietreaper";
    fs::remove_all(keyFolder);
    std::ofstream(keyFolder) << "not a folder\n";
    TypeName("Games");
    Press(wxID_OK);

    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(active_.dataSetName, "Games");
    const std::string reason = platform_.errorText(ENOTDIR);
    std::vector<std::string> lines;
    for (const ScanReport& report : reports_) lines.push_back(report.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Unable to Save Setting \"ScanKillAutoStartName\" - Reason: " + reason,
                         "Unable to Save Setting \"InstantScanKill\" - Reason: " + reason,
                         "Unable to Save Setting \"DenyAtStart\" - Reason: " + reason,
                         "Unable to Save Setting \"NotifyOnScanKill\" - Reason: " + reason}));
}

TEST_F(SetupScanKillDlgTest, CancelChangesNothing) {
    active_.scanKillList.Add("kept.exe");
    ASSERT_TRUE(settings_.WriteString("ScanKillAutoStartName", "Before", platform::ValueKind::ExpandableText).ok());
    CSetupScanKillDlg& dialog = Open();
    SelectProcesses({helpers_[0]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    Press(CSetupScanKillDlg::kRemoveAllId);
    TypeName("Games");
    Choose(dialog.frequencyList(), 0);
    Choose(dialog.startupList(), 1);
    dialog.instantCheck()->SetValue(false);
    Press(wxID_CANCEL);

    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(AutoStartName(), "Before");
    EXPECT_EQ(active_.dataSetName, "Undefined");
    EXPECT_EQ(active_.frequency, 60);
    EXPECT_EQ(active_.startupType, 0);
    EXPECT_EQ(active_.scanKillList.names(), (Names{"kept.exe"}));
    EXPECT_TRUE(active_.instantScanKill);
    EXPECT_FALSE(platform_.readSetting(kSettingsKey, "InstantScanKill", sizeof(std::uint32_t)).ok());
    EXPECT_EQ(ListDataSets(database_).count, 0);
}

// "Notify when a Listed Program is Stopped" shows the stored setting (on
// when there is none) and writes it on OK only.
TEST_F(SetupScanKillDlgTest, TheNotifyCheckBoxShowsTheSettingAndOkWritesIt) {
    auto stored = [&]() -> std::optional<std::string> {
        const auto value = platform_.readSetting(kSettingsKey, "NotifyOnScanKill", sizeof(std::uint32_t));
        if (!value.ok()) return std::nullopt;
        EXPECT_EQ(value.value().kind, platform::ValueKind::Number);
        return value.value().bytes;
    };
    const std::string off(4, '\0'), on("\1\0\0\0", 4);
    // Each round: the box as the dialog opens, what the user sets, how the
    // dialog closes, and the setting after it.
    struct Round {
        bool shown;
        bool set;
        int closedWith;
        std::optional<std::string> after;
    };
    const Round rounds[] = {
        {true, false, wxID_CANCEL, std::nullopt},
        {true, false, wxID_OK, off},
        {false, false, wxID_OK, off},
        {false, true, wxID_CANCEL, off},
        {false, true, wxID_OK, on},
        {true, true, wxID_OK, on},
    };
    for (const Round& round : rounds) {
        CSetupScanKillDlg& dialog = Open();
        EXPECT_EQ(dialog.notifyCheck()->GetLabel(), "Notify when a Listed Program is Stopped");
        EXPECT_EQ(dialog.notifyCheck()->GetValue(), round.shown);
        dialog.notifyCheck()->SetValue(round.set);
        Press(round.closedWith);
        EXPECT_EQ(stored(), round.after);
        delete dialog_;
        dialog_ = nullptr;
    }
}

// The lists take the room a larger dialog gives; the data set's group keeps
// to the bottom with every control in it.
TEST_F(SetupScanKillDlgTest, GrowingTheDialogStretchesTheListsAndMovesTheGroupDown) {
    CSetupScanKillDlg& dialog = Open();
    auto rectOf = [&](int id) { return dialog.FindWindow(id)->GetRect(); };
    const int ids[] = {CSetupScanKillDlg::kComputerListId, CSetupScanKillDlg::kScanListId,
                       CSetupScanKillDlg::kMoveRightId,    CSetupScanKillDlg::kDataSetGroupId,
                       CSetupScanKillDlg::kNameId,         CSetupScanKillDlg::kStartupTypeId,
                       CSetupScanKillDlg::kInstantId,      CSetupScanKillDlg::kUpdateId,
                       wxID_OK};
    std::vector<wxRect> before;
    for (int id : ids) before.push_back(rectOf(id));
    const wxSize size = dialog.GetClientSize();
    dialog.SetClientSize(size.x + 200, size.y + 150);
    Pump();

    auto grownBy = [&](int index) {
        const wxRect now = rectOf(ids[index]);
        return std::vector<int>{now.x - before[index].x, now.y - before[index].y,
                                now.width - before[index].width, now.height - before[index].height};
    };
    EXPECT_EQ(grownBy(0), (std::vector<int>{0, 0, 200, 150})) << "computer list";
    EXPECT_EQ(grownBy(1), (std::vector<int>{200, 0, 0, 150})) << "scan list";
    EXPECT_EQ(grownBy(2), (std::vector<int>{200, 0, 0, 0})) << ">";
    for (int group = 3; group <= 6; ++group) EXPECT_EQ(grownBy(group), (std::vector<int>{0, 150, 0, 0})) << group;
    EXPECT_EQ(grownBy(7), (std::vector<int>{0, 0, 0, 0})) << "Update Process List";
    EXPECT_EQ(grownBy(8), (std::vector<int>{0, 150, 0, 0})) << "OK";
    for (int inGroup : {CSetupScanKillDlg::kNameId, CSetupScanKillDlg::kInstantId, CSetupScanKillDlg::kNotifyId})
        EXPECT_TRUE(rectOf(CSetupScanKillDlg::kDataSetGroupId).Contains(rectOf(inGroup))) << inGroup;
}

// The dialog as a user sees it, kept among the test artefacts.
TEST_F(SetupScanKillDlgTest, Screenshot) {
    StoreDataSet("Office Hours", 300, 1, {"b.exe", kSleeper});
    picked_ = LoadDataSet(database_, "Office Hours").dataSet;
    CSetupScanKillDlg& dialog = Open();
    Press(CSetupScanKillDlg::kLoadId);
    SelectProcesses({helpers_[2]->pid()});
    Press(CSetupScanKillDlg::kMoveRightId);
    // The listed processes' mark in sight.
    dialog.computerList()->EnsureVisible(RowOfProcess(*dialog.computerList(), helpers_[0]->pid()));
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    dialog.Raise();
    PumpFor(std::chrono::milliseconds(300));

    CaptureScreen("setup_scan_kill_dialog.png");
}

}  // namespace
}  // namespace qr::test
