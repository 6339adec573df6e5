// The process list view over the real system: what a refresh shows, how the
// rows sort, type-ahead, the commands' enabled states and the context menu.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "details/dos_devices_dlg.h"
#include "app/command_ids.h"
#include "view/background_relaunch.h"
#include "view/ext_tab_ctrl.h"
#include "ui/process_icons.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view_test_fixture.h"
#include "version.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;

TEST_F(ViewTest, RefreshShowsEveryProcessSortedByName) {
    HelperProcess helper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(helper.WaitReady());
    state_.osIs64Bit = true;
    SelectOnly(List(), {});  // no process chosen before the refresh
    output_.lines.clear();
    view_->Refresh(-1);

    ASSERT_GE(output_.lines.size(), 2u);
    EXPECT_EQ(output_.lines[0].text, "Starting Process Enumeration ...");
    const std::string count = std::to_string(engine_->table().count);
    EXPECT_EQ(output_.lines[1].text.rfind("Number of Processes Found: " + count + "  Time for Process Enumeration: ", 0), 0u)
        << output_.lines[1].text;
    EXPECT_EQ(output_.lines[1].text.substr(output_.lines[1].text.size() - 5), " sec.");
    EXPECT_EQ(std::string(ViewChild<wxTextCtrl>(*view_, kCountEditId)->GetValue().utf8_str()), count);
    EXPECT_EQ(List().GetItemCount(), engine_->table().count);
    // The six columns of every list, then the live list's default two.
    const char* const headers[] = {"Icon",          "Process Name", "Process Id", "Bitness",
                                   "Process Owner", "Path",         "CPU %",      "Working Set"};
    ASSERT_EQ(List().GetColumnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(List().GetColumn(c, column));
        EXPECT_EQ(column.GetText(), headers[c]);
    }

    const long row = RowOfProcess(List(), helper.pid());
    ASSERT_GE(row, 0);
    EXPECT_EQ(List().GetItemText(row, kNameColumn), "qr_helper_sleeper" + ExecutableSuffix());
    EXPECT_EQ(std::string(List().GetItemText(row, kPathColumn).utf8_str()),
              fs::canonical(HelperPath("qr_helper_sleeper")).string());
    EXPECT_EQ(List().GetItemText(row, kBitnessColumn), "64 Bits");
    EXPECT_FALSE(List().GetItemText(row, kOwnerColumn).empty());

    const auto names = ColumnTexts(List(), kNameColumn);
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_LE(CompareColumnTexts(kNameColumn, names[i - 1], names[i]), 0) << names[i - 1] << " / " << names[i];
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{0});  // the first row, with no row asked for

    state_.osIs64Bit = false;  // a 32-bit system: every process reads 32 Bits
    view_->Refresh(-1);
    for (const auto& bitness : ColumnTexts(List(), kBitnessColumn)) EXPECT_EQ(bitness, "32 Bits");
}

TEST_F(ViewTest, SetUpShowsTitleFactsAndStartLine) {
    ASSERT_FALSE(output_.lines.empty());
    EXPECT_EQ(output_.lines[0].text, "Start Quietreaper");
    EXPECT_FALSE(output_.lines[0].indent);
    EXPECT_EQ(frame_->GetTitle(), QR_PRODUCT_TITLE " - Explore and Kill Windows Processes");
    EXPECT_EQ(std::string(ViewChild<wxTextCtrl>(*view_, kOsEditId)->GetValue().utf8_str()), state_.osDescription);
    const auto admin = platform_.isUserInAdminGroup();
    const auto elevated = platform_.isRunningAsAdmin();
    EXPECT_EQ(ViewChild<wxCheckBox>(*view_, kIsAdminCheckId)->GetValue(), admin.ok() && *admin);
    EXPECT_EQ(ViewChild<wxCheckBox>(*view_, kRunAsAdminCheckId)->GetValue(), elevated.ok() && *elevated);

    // A click on a check box does not change what it shows.
    for (wxCheckBox* box : {ViewChild<wxCheckBox>(*view_, kIsAdminCheckId), ViewChild<wxCheckBox>(*view_, kRunAsAdminCheckId)}) {
        const bool shown = box->GetValue();
        box->SetValue(!shown);  // what the toolkit does before it reports the click
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(box->GetValue(), shown);
    }
}

TEST_F(ViewTest, DetailsFollowTheSelectionAndTheServicesRule) {
    HelperProcess sleeper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper.WaitReady());
    view_->Refresh(-1);
    CExtTabCtrl& tabs = *ViewChild<CExtTabCtrl>(*view_, kTabCtrlId);
    tabs.EnableTab(kServicesDataTab, true);
    tabs.SetActiveTab(kServicesDataTab);
    // A process that hosts no service: the services tab greys and Process Data comes forward.
    SelectOnly(List(), {RowOfProcess(List(), sleeper.pid())});
    view_->UpdateDetails();
    EXPECT_EQ(tabs.GetCurrentTab(), kProcessDataTab);
    EXPECT_FALSE(tabs.IsTabEnabled(kServicesDataTab));
    EXPECT_EQ(List().GetSelectedItemCount(), 1);

    // A context "Show ..." command brings its tab forward.
    Command(cmd::ID_CTX_SHOW_FILE_DATA);
    EXPECT_EQ(tabs.GetCurrentTab(), kFileDataTab);
    SelectOnly(List(), {0, 1});  // through the list's own notifications this time
    Pump();
    EXPECT_EQ(List().GetSelectedItemCount(), 2);
    EXPECT_EQ(tabs.GetCurrentTab(), kFileDataTab);
}

TEST_F(ViewTest, HeaderClicksSortAndRefreshReturnsToNames) {
    ASSERT_GE(List().GetItemCount(), 4);
    SelectOnly(List(), {1, 3});
    auto selectedIds = [this] {
        std::set<std::string> ids;
        for (long row : SelectedRowsOf(List())) ids.insert(std::string(List().GetItemText(row, kIdColumn).utf8_str()));
        return ids;
    };
    const std::set<std::string> chosen = selectedIds();
    view_->OnColumnHeaderClick(kIdColumn);
    EXPECT_EQ(selectedIds(), chosen);  // the selection stays on the same processes
    auto ids = ColumnTexts(List(), kIdColumn);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(),
                               [](auto& a, auto& b) { return LeadingInteger(a) < LeadingInteger(b); }));
    EXPECT_TRUE(view_->Sorting().Ascending());

    view_->OnColumnHeaderClick(kIdColumn);
    ids = ColumnTexts(List(), kIdColumn);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(),
                               [](auto& a, auto& b) { return LeadingInteger(a) > LeadingInteger(b); }));
    EXPECT_FALSE(view_->Sorting().Ascending());

    view_->OnColumnHeaderClick(kIconColumn);  // the icon header does nothing
    EXPECT_EQ(ColumnTexts(List(), kIdColumn), ids);
    EXPECT_EQ(view_->Sorting().Column(), kIdColumn);

    view_->Refresh(-1);  // back to names, in the last direction
    EXPECT_EQ(view_->Sorting().Column(), kNameColumn);
    EXPECT_FALSE(view_->Sorting().Ascending());
    const auto names = ColumnTexts(List(), kNameColumn);
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_GE(CompareColumnTexts(kNameColumn, names[i - 1], names[i]), 0);
}

TEST_F(ViewTest, TypeAheadStepsThroughProcessesOfALetter) {
    HelperProcess a(HelperPath("qr_helper_sleeper"));
    HelperProcess b(HelperPath("qr_helper_sleeper"));
    HelperProcess c(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(a.WaitReady() && b.WaitReady() && c.WaitReady());
    view_->Refresh(-1);

    std::vector<long> qRows;
    const auto names = ColumnTexts(List(), kNameColumn);
    for (std::size_t row = 0; row < names.size(); ++row)
        if (!names[row].empty() && std::toupper(static_cast<unsigned char>(names[row][0])) == 'Q')
            qRows.push_back(static_cast<long>(row));
    ASSERT_GE(qRows.size(), 3u);

    // The key arrives as the list sends it.
    auto press = [this](int key) {
        wxListEvent event(wxEVT_LIST_KEY_DOWN, List().GetId());
        event.SetEventObject(&List());
        wxKeyEvent keyEvent(wxEVT_KEY_DOWN);
        keyEvent.m_keyCode = key;
        event.m_code = key;
        List().GetEventHandler()->ProcessEvent(event);
    };
    for (std::size_t i = 0; i < qRows.size(); ++i) {
        press('Q');
        EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{qRows[i]}) << "press " << i + 1;
    }
    press('Q');  // one more than there are: nothing new is chosen
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{qRows.back()});
}

TEST_F(ViewTest, EnterAndEscapeAreSwallowedAndF5Refreshes) {
    std::vector<int> reachedFrame;
    frame_->Bind(wxEVT_CHAR_HOOK, [&reachedFrame](wxKeyEvent& e) {
        reachedFrame.push_back(e.GetKeyCode());
        e.Skip();
    });
    auto press = [this](int key) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetEventObject(&List());
        List().GetEventHandler()->ProcessEvent(event);
    };
    output_.lines.clear();
    press(WXK_RETURN);
    press(WXK_ESCAPE);
    EXPECT_TRUE(reachedFrame.empty());
    EXPECT_TRUE(output_.lines.empty());
    press(WXK_F5);
    EXPECT_TRUE(output_.Contains("Starting Process Enumeration ..."));
    EXPECT_EQ(reachedFrame, std::vector<int>{WXK_F5});  // then goes on to normal processing
}

TEST_F(ViewTest, CommandStatesFollowSelectionAndElevation) {
    using namespace cmd;
    SelectOnly(List(), {});
    EXPECT_FALSE(Enabled(ID_KILL_PROCESS));
    SelectOnly(List(), {0});
    EXPECT_TRUE(Enabled(ID_KILL_PROCESS));
    for (int id : {ID_REFRESH, ID_DOS_DEVICES, ID_VIEW_EVENT_LOG}) EXPECT_TRUE(Enabled(id)) << id;
    // Not scanning, nothing listed yet: the list can be changed, not scanned.
    for (int id : {ID_SCAN_LIST_EDIT, ID_SCAN_LIST_ADD, ID_SCAN_LIST_REMOVE, ID_SCAN_KILL_LIST_LOAD})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {ID_SCAN_LIST_START, ID_SCAN_LIST_STOP}) EXPECT_FALSE(Enabled(id)) << id;

    platform_.runningAsAdmin = true;
    EXPECT_FALSE(Enabled(ID_RUN_AS_ADMIN));
    platform_.runningAsAdmin = false;
    EXPECT_TRUE(Enabled(ID_RUN_AS_ADMIN));
}

TEST_F(ViewTest, RunAsAdminClosesOnlyAfterASuccessfulStart) {
    RecordingEvents& events = events_;
    platform_.runningAsAdmin = false;
    platform_.relaunch = [](const std::vector<std::string>&) { return platform::Status::Failure(126); };
    output_.lines.clear();
    Command(cmd::ID_RUN_AS_ADMIN);
    // The start's answer comes back through the window's queue.
    ASSERT_TRUE(PumpUntil([&] { return !output_.lines.empty(); }, std::chrono::seconds(5)));
    ASSERT_EQ(platform_.relaunchArguments.size(), 1u);
    EXPECT_EQ(platform_.relaunchArguments[0], std::vector<std::string>{"/NO_SPLASH"});
    EXPECT_TRUE(frame_->IsShown());  // declined: everything stays
    EXPECT_TRUE(events.rows.empty());

    bool closed = false;
    frame_->Bind(wxEVT_CLOSE_WINDOW, [&closed](wxCloseEvent& e) {
        closed = true;
        e.Veto();  // the fixture destroys the frame itself
    });
    platform_.relaunch = [](const std::vector<std::string>&) { return platform::Status::Success(); };
    Command(cmd::ID_RUN_AS_ADMIN);
    EXPECT_TRUE(PumpUntil([&] { return closed; }, std::chrono::seconds(5)));
    EXPECT_EQ(events.rows, std::vector<std::string>{"Velmor Quietreaper Switch to Admin Mode"});
}

// The system's question may stay open for minutes: meanwhile the window
// goes on, and a start that fails says why in the output pane.
TEST_F(ViewTest, RunAsAdminWaitsBesideTheWindowAndTellsAFailure) {
    platform_.runningAsAdmin = false;
    constexpr platform::ErrorCode kFailure = 5;
    std::mutex mutex;
    std::condition_variable answered;
    bool answer = false;
    platform_.relaunch = [&](const std::vector<std::string>&) {
        std::unique_lock<std::mutex> lock(mutex);
        answered.wait_for(lock, std::chrono::seconds(20), [&] { return answer; });
        return platform::Status::Failure(kFailure);
    };
    output_.lines.clear();
    Command(cmd::ID_RUN_AS_ADMIN);
    // The window's own work goes on while the question is open.
    bool handled = false;
    frame_->CallAfter([&handled] { handled = true; });
    EXPECT_TRUE(PumpUntil([&] { return handled; }, std::chrono::seconds(5))) << "the window waited on the question";
    EXPECT_TRUE(output_.lines.empty());
    Command(cmd::ID_RUN_AS_ADMIN);  // a second command while it waits asks nothing more
    {
        std::lock_guard<std::mutex> lock(mutex);
        answer = true;
    }
    answered.notify_all();
    ASSERT_TRUE(PumpUntil([&] { return !output_.lines.empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(output_.lines[0].text, RunAsAdminFailedText(platform_.errorText(kFailure)));
    EXPECT_EQ(output_.lines[0].text.rfind("Unable to Run Velmor Quietreaper as Admin - Reason: ", 0), 0u);
    EXPECT_EQ(output_.lines[0].text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(platform_.relaunchArguments.size(), 1u);
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_TRUE(events_.rows.empty());
}

TEST_F(ViewTest, DosDevicesCommandShowsTheEnginesDriveMap) {
    // The dialog is modal: a timer inside its loop reads it and closes it.
    std::string count;
    int rows = -1;
    wxTimer closer;
    int attempts = 0;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CShowDOSDevicesDlg*>(top);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            count = std::string(dialog->CountEdit()->GetValue().utf8_str());
            rows = dialog->List()->GetItemCount();
            closer.Stop();
            dialog->EndModal(wxID_OK);
            return;
        }
        if (++attempts > 100) closer.Stop();  // 5 s without the dialog: give up
    });
    closer.Start(50);
    Command(cmd::ID_DOS_DEVICES);
    closer.Stop();
    EXPECT_EQ(count, std::to_string(engine_->driveMap().count));
    EXPECT_EQ(rows, engine_->driveMap().count);
}

TEST_F(ViewTest, ContextMenuHasTheFormOfTheSelection) {
    auto labels = [](wxMenu& menu) {
        std::vector<std::pair<int, std::string>> items;
        for (wxMenuItem* item : menu.GetMenuItems())
            items.emplace_back(item->IsSeparator() ? 0 : item->GetId(),
                               std::string(item->GetItemLabelText().utf8_str()));
        return items;
    };
    SelectOnly(List(), {});
    EXPECT_EQ(view_->BuildContextMenu(), nullptr);  // no selection, no menu

    SelectOnly(List(), {1});
    auto single = view_->BuildContextMenu();
    ASSERT_NE(single, nullptr);
    const auto one = labels(*single);
    ASSERT_EQ(one.size(), 15u);
    EXPECT_EQ(one[0], std::make_pair(cmd::ID_CTX_SHOW_PROCESS_DATA, std::string("Show Process Data")));
    EXPECT_EQ(one[10], std::make_pair(cmd::ID_CTX_KILL, std::string("Kill Process")));
    EXPECT_EQ(one[11], std::make_pair(cmd::ID_CTX_KILL_TREE, std::string("Kill Process Tree")));
    EXPECT_EQ(one[13], std::make_pair(cmd::ID_CTX_SUSPEND, std::string("Suspend Process")));
    EXPECT_EQ(one[14], std::make_pair(cmd::ID_CTX_RESUME, std::string("Resume Process")));

    SelectOnly(List(), {0, 1, 2});
    auto several = view_->BuildContextMenu();
    ASSERT_NE(several, nullptr);
    const auto many = labels(*several);
    ASSERT_EQ(many.size(), 8u);
    EXPECT_EQ(many[0].second, "Add Processes to Scan List");
    EXPECT_EQ(many[3], std::make_pair(cmd::ID_CTX_KILL, std::string("Kill Processes")));
}

TEST_F(ViewTest, IconsAreLookedUpOncePerExecutableAndBadFilesFallBack) {
    HelperProcess a(HelperPath("qr_helper_sleeper"));
    HelperProcess b(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(a.WaitReady() && b.WaitReady());
    const fs::path folder = fs::temp_directory_path() / ("qr-view-icons-" + std::to_string(a.pid()));
    fs::create_directories(folder);
    {
        std::ofstream(folder / "broken.png") << "this is no image";
    }
    const std::string sleeper = fs::canonical(HelperPath("qr_helper_sleeper")).string();
    platform_.iconFiles[sleeper] = (folder / "broken.png").string();
    // A system that draws any file (Windows' shell draws its type's icon)
    // draws nothing for this one here, so what is left is the file itself.
    if (platform_.real.desktop.readShellIcon((folder / "broken.png").string()))
        platform_.shellIcons[(folder / "broken.png").string()] = pf::IconImage{};

    platform_.iconLookups.clear();
    view_->Refresh(-1);
    std::set<std::string> paths;
    for (int i = 0; i < engine_->table().count; ++i)
        if (!engine_->table()[i].path.empty()) paths.insert(engine_->table()[i].path);
    for (const auto& [path, calls] : platform_.iconLookups) EXPECT_EQ(calls, 1) << path;
    EXPECT_EQ(platform_.iconLookups.size(), paths.size());

    wxListItem item;
    item.SetId(RowOfProcess(List(), a.pid()));
    item.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(List().GetItem(item));
    EXPECT_EQ(item.GetImage(), 0);  // the unreadable icon gives the default image

    fs::remove_all(folder);
}

// An icon of one colour, as the system hands it over.
pf::IconImage PlainIcon(int size, std::uint32_t pixel) {
    return {size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, pixel)};
}

TEST_F(ViewTest, TheIconTheSystemDrawsForAnExecutableIsShown) {
    HelperProcess a(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(a.WaitReady());
    const std::string sleeper = fs::canonical(HelperPath("qr_helper_sleeper")).string();
    // Not an image file: only the system can draw it, as an .exe's icon.
    platform_.iconFiles[sleeper] = sleeper;
    platform_.shellIcons[sleeper] = PlainIcon(32, 0xFFC01020);
    view_->Refresh(-1);

    const long row = RowOfProcess(List(), a.pid());
    ASSERT_GE(row, 0);
    // The virtual list's own image of the row, as it draws it.
    const int image = static_cast<ProcessListCtrl&>(List()).Row(row).image;
    ASSERT_GT(image, 0);
    const wxImage shown = List().GetImageList(wxIMAGE_LIST_SMALL)->GetBitmap(image).ConvertToImage();
    EXPECT_EQ(wxColour(shown.GetRed(16, 16), shown.GetGreen(16, 16), shown.GetBlue(16, 16)), wxColour(0xC0, 0x10, 0x20));
}

TEST(ProcessIcons, SystemPixelsKeepTheirChannelsAndAlpha) {
    pf::IconImage icon = PlainIcon(32, 0x00000000);
    icon.pixels[0] = 0xFFFF0000;       // opaque red
    icon.pixels[1] = 0x800000FF;       // half-transparent blue
    icon.pixels[32 * 31 + 31] = 0xFF00FF00;  // opaque green, bottom right
    const wxBitmap bitmap = BitmapFromIconImage(icon);
    ASSERT_TRUE(bitmap.IsOk());
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    struct Pixel { int x, y; unsigned char r, g, b, a; };
    for (const Pixel& p : {Pixel{0, 0, 255, 0, 0, 255}, Pixel{1, 0, 0, 0, 255, 0x80}, Pixel{31, 31, 0, 255, 0, 255}}) {
        EXPECT_EQ(image.GetRed(p.x, p.y), p.r) << p.x << "," << p.y;
        EXPECT_EQ(image.GetGreen(p.x, p.y), p.g) << p.x << "," << p.y;
        EXPECT_EQ(image.GetBlue(p.x, p.y), p.b) << p.x << "," << p.y;
        EXPECT_EQ(image.GetAlpha(p.x, p.y), p.a) << p.x << "," << p.y;
    }
    EXPECT_EQ(image.GetAlpha(5, 5), 0);

    EXPECT_EQ(BitmapFromIconImage(PlainIcon(48, 0xFF102030)).GetSize(), wxSize(32, 32));
    EXPECT_FALSE(BitmapFromIconImage(pf::IconImage{}).IsOk());
    EXPECT_FALSE(BitmapFromIconImage(pf::IconImage{32, 32, std::vector<std::uint32_t>(10)}).IsOk());
}

TEST(ProcessIcons, LoadScalesToThirtyTwoAndRejectsBadFiles) {
    const fs::path folder = fs::temp_directory_path() / "qr-view-icon-files";
    fs::create_directories(folder);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    wxImage big(64, 48);
    big.SetRGB(wxRect(0, 0, 64, 48), 10, 200, 30);
    ASSERT_TRUE(big.SaveFile((folder / "big.png").string(), wxBITMAP_TYPE_PNG));
    std::ofstream(folder / "broken.svg") << "<svg";
    std::ofstream(folder / "empty.png");

    const wxBitmap scaled = LoadProcessIcon((folder / "big.png").string());
    ASSERT_TRUE(scaled.IsOk());
    EXPECT_EQ(scaled.GetSize(), wxSize(32, 32));
    for (const char* bad : {"broken.svg", "empty.png", "missing.png"})
        EXPECT_FALSE(LoadProcessIcon((folder / bad).string()).IsOk()) << bad;
    EXPECT_FALSE(LoadProcessIcon("").IsOk());
    EXPECT_EQ(DefaultProcessIcon().GetSize(), wxSize(32, 32));
    fs::remove_all(folder);
}

TEST_F(ViewTest, ShrinkingToTheMinimumKeepsTheListWorking) {
    const int rows = List().GetItemCount();
    for (const wxSize size : {wxSize(1, 1), wxSize(40, 30), wxSize(1100, 700)}) {
        frame_->SetClientSize(size);
        Pump();
    }
    // The window system allocates the grown size asynchronously: wait for it (bounded).
    PumpUntil([&] { return List().GetSize().x > 10; }, std::chrono::seconds(2));
    EXPECT_EQ(List().GetItemCount(), rows);
    EXPECT_GT(List().GetSize().x, 10);
    view_->Refresh(-1);
    EXPECT_GT(List().GetItemCount(), 0);
}

}  // namespace
}  // namespace qr::test
