// The real main frame under Xvfb: output pane, command states from the
// update handlers, the status bar and output pane commands, looks, web pages.
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <regex>

#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/weakref.h>

#include "app/command_ids.h"
#include "data/database_location.h"
#include "format/control_escape.h"
#include "frame/look_store.h"
#include "frame/main_status_bar.h"
#include "frame/output_wnd.h"
#include "frame/tray_icon.h"
#include "frame/ribbon_layout.h"
#include "frame/web_pages.h"
#include "frame_test_fixture.h"
#include "shown_ribbon_button.h"
#include "view/quietreaper_view.h"
#include "version.h"

namespace qr::test {
namespace {

using namespace cmd;

// A key press as the list receives it; true when the list took it.
bool PressKey(wxWindow* window, int keyCode, bool control) {
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = keyCode;
    press.m_controlDown = control;
    press.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(press);
}

std::string Line(CMainFrame& frame, unsigned index) {
    return frame.GetOutputWnd()->GetOutputList()->GetString(index).utf8_string();
}

std::vector<std::string> Texts(const std::vector<LoggedEvent>& events) {
    std::vector<std::string> texts;
    for (const LoggedEvent& event : events) texts.push_back(event.text);
    return texts;
}

// Event log writes that fail show one line in the output pane for the
// whole streak and one more when writing works again; nothing while it works.
TEST_F(FrameTest, EventLogFailuresShowOneLineAStreak) {
    CMainFrame& frame = OpenFrame();
    const unsigned before = frame.GetOutputWnd()->GetOutputList()->GetCount();
    auto postAndShow = [&](const std::string& text) {
        eventLog_.Post(text);
        EXPECT_TRUE(eventLog_.WaitUntilWritten(std::chrono::seconds(30)));
        PumpEvents();
        return frame.GetOutputWnd()->GetOutputList()->GetCount() - before;
    };
    const std::string missing = (folder_ / "missing.sq3").string();
    eventLog_.UseDatabase(missing);
    EXPECT_EQ(postAndShow("lost 1"), 1u);
    EXPECT_EQ(postAndShow("lost 2"), 1u);
    // The path as the pane shows every text, its backslashes (Windows') escaped.
    EXPECT_TRUE(Line(frame, 0).ends_with(": Error Opening Database " + ControlEscaped(missing) +
                                         ": unable to open database file "))
        << Line(frame, 0);

    ASSERT_TRUE(InstallDatabase(DataRolesOf(system_->roles()), folder_.string()));
    eventLog_.UseDatabase((folder_ / kDatabaseFileName).string());
    EXPECT_EQ(postAndShow("stored 1"), 2u);
    EXPECT_TRUE(Line(frame, 0).ends_with(": Event Log Written Again")) << Line(frame, 0);
    EXPECT_EQ(postAndShow("stored 2"), 2u);
    EXPECT_EQ(Texts(eventLog_.Flush(std::chrono::seconds(30)).unstored),
              (std::vector<std::string>{"lost 1", "lost 2"}));
}

TEST_F(FrameTest, OutputPaneShowsNewestLineFirstWithTimestamp) {
    CMainFrame& frame = OpenFrame();
    COutputWnd* pane = frame.GetOutputWnd();
    ASSERT_EQ(pane->GetTabs()->GetPageCount(), 1u);
    EXPECT_EQ(pane->GetTabs()->GetPageText(0), "Quietreaper");

    frame.AddOutputLine("A", false);
    frame.AddOutputLine("B", false);
    frame.AddOutputLine("detail 50%", true);
    ASSERT_EQ(pane->GetOutputList()->GetCount(), 3u);
    const std::regex stamp(R"(^\d\d/(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)/\d{4} \d\d:\d\d:\d\d: )");
    EXPECT_TRUE(std::regex_search(Line(frame, 0), stamp)) << Line(frame, 0);
    EXPECT_TRUE(Line(frame, 0).ends_with(":     detail 50%")) << Line(frame, 0);
    EXPECT_TRUE(Line(frame, 1).ends_with(": B")) << Line(frame, 1);
    EXPECT_TRUE(Line(frame, 2).ends_with(": A")) << Line(frame, 2);
}

TEST_F(FrameTest, LinesThatArriveInBurstsKeepTheNewestInView) {
    CMainFrame& frame = OpenFrame(true);
    frame.Show();
    PumpEvents();
    // The first refresh's lines are in first: lines arriving after the
    // scroll below would move the top line down, as they should.
    ASSERT_TRUE(PumpUntil([&] { return !frame.GetViewLink()->SoonRefresh().Pending(); }, std::chrono::seconds(5)));
    PumpEvents();
    CHListBox* list = frame.GetOutputWnd()->GetOutputList();
    // Many more lines than the pane shows, a few at a time between two
    // passes of the event loop, as the outcomes of a kill come in.
    for (int i = 0; i < 60; ++i) {
        frame.AddOutputLine("line " + std::to_string(i), true);
        if (i % 3 == 0) PumpEvents();
    }
    PumpEvents();
    EXPECT_EQ(list->GetTopItem(), 0);
    EXPECT_TRUE(Line(frame, 0).ends_with("line 59")) << Line(frame, 0);

    // A user who scrolled down to older lines on purpose is left there: the
    // line at the top stays at the top. The toolkit scrolls in steps at its
    // next layouts, which a loaded machine may hold up (10 s at most); a
    // scroll to the newest line would come a layout or two after the line.
    // Settled: shown through 20 passes of the event loop in a row.
    const auto settles = [&](const std::function<bool()>& shown) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int passes = 0;
        while (passes < 20 && std::chrono::steady_clock::now() < end) {
            passes = shown() ? passes + 1 : 0;
            PumpEvents();
            wxMilliSleep(10);
        }
        return passes == 20;
    };
    // The wheel turned towards older lines, and the toolkit's scroll it makes.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(wheel);
    list->SetFirstItem(30);
    ASSERT_TRUE(settles([&] { return list->GetTopItem() == 30; })) << list->GetTopItem();
    const wxString topLine = list->GetString(30);
    frame.AddOutputLine("line 60", true);
    EXPECT_TRUE(settles([&] {
        const int top = list->GetTopItem();
        return top > 0 && list->GetString(top) == topLine;
    })) << "top item " << list->GetTopItem() << ", not " << topLine.utf8_string();
    EXPECT_TRUE(Line(frame, 0).ends_with("line 60")) << Line(frame, 0);
}

TEST_F(FrameTest, HorizontalExtentGrowsWithLongLinesAndNeverShrinks) {
    CMainFrame& frame = OpenFrame();
    CHListBox* list = frame.GetOutputWnd()->GetOutputList();
    frame.AddOutputLine("short", false);
    const int first = list->GetWidestExtent();
    EXPECT_GT(first, 0);
    frame.AddOutputLine(std::string(400, 'W'), false);
    const int wide = list->GetWidestExtent();
    EXPECT_GT(wide, first);
    EXPECT_GT(wide, list->GetClientSize().GetWidth());  // wider than the pane
    frame.AddOutputLine("x", false);
    EXPECT_EQ(list->GetWidestExtent(), wide);
}

TEST_F(FrameTest, CtrlCCopiesTheSelectedLineOnly) {
    CMainFrame& frame = OpenFrame();
    CHListBox* list = frame.GetOutputWnd()->GetOutputList();
    frame.AddOutputLine("first line", false);
    frame.AddOutputLine("second line", false);
    list->SetSelection(wxNOT_FOUND);

    // Ctrl+C is taken by the list even without a selection; nothing is copied.
    {
        wxClipboardLocker locker;
        ASSERT_FALSE(!locker);
        wxTheClipboard->SetData(new wxTextDataObject("before"));
    }
    EXPECT_TRUE(PressKey(list, 'C', true));
    EXPECT_FALSE(list->CopySelectionToClipboard());
    EXPECT_FALSE(list->HandleKeyDown('C', wxMOD_NONE));  // a plain "c" goes its normal way
    {
        wxTextDataObject untouched;
        wxClipboardLocker locker;
        ASSERT_FALSE(!locker);
        ASSERT_TRUE(wxTheClipboard->GetData(untouched));
        EXPECT_EQ(untouched.GetText(), "before");
    }

    list->SetSelection(1);
    EXPECT_TRUE(PressKey(list, 'C', true));
    wxTextDataObject copied;
    {
        wxClipboardLocker locker;
        ASSERT_FALSE(!locker);
        ASSERT_TRUE(wxTheClipboard->GetData(copied));
    }
    EXPECT_EQ(copied.GetText().utf8_string(), Line(frame, 1));
    EXPECT_TRUE(copied.GetText().EndsWith(": first line"));
}

TEST_F(FrameTest, CommandStatesComeFromUpdateHandlers) {
    OpenFrame();
    struct Case {
        int id;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {IDC_EXIT_APP, true, false},
        {ID_VELMOR, true, false},
        {ID_VELMOR_SUPPORT, true, false},
        {ID_APP_FEEDBACK, true, false},
        {ID_RIBBON_HELP, true, false},
        {ID_CHECK, true, false},
        {ID_ABOUT, true, false},
        {ID_APP_ABOUT, true, false},
        // Commands without a handler show disabled.
        {ID_FILE_NEW, false, false},
        {ID_FILE_PRINT_DIRECT, false, false},
        // Without a view the process commands have nobody to answer them.
        {ID_KILL_PROCESS, false, false},
        {ID_REFRESH, false, false},
        {ID_VIEW_APPLOOK_OFF_2007_BLUE, true, true},
        {ID_VIEW_APPLOOK_OFF_2007_BLACK, true, false},
        {ID_VIEW_APPLOOK_WINDOWS_7, true, false},
        {ID_TOGGLE_APP_STATUS_BAR, true, false},
        {ID_VIEW_STATUS_BAR, true, true},
        {ID_HIDE_STATUS_BAR, true, false},
        {ID_TOOGLE_OUTPUT_PANE, true, false},
        {ID_VIEW_OUTPUT_PANE, true, true},
        {ID_HIDE_OUTPUT_PANE, true, false},
        {ID_MINIMIZE_TASKBAR, true, false},  // first start: minimize to the tray
        {ID_MINIMIZE_TRAY, true, true},
    };
    for (const Case& c : cases) {
        const CommandState state = State(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
        EXPECT_EQ(state.checked, c.checked) << c.id;
    }
    // The quick access row follows the same states.
    EXPECT_FALSE(frame_->GetQuickAccessBar()->GetToolEnabled(ID_FILE_OPEN));
    EXPECT_TRUE(frame_->GetQuickAccessBar()->GetToolEnabled(ID_APP_ABOUT));
}

TEST_F(FrameTest, ProcessCommandsAreAnsweredByTheView) {
    OpenFrame(true);
    ASSERT_NE(frame_->GetViewLink(), nullptr);
    EXPECT_TRUE(State(ID_REFRESH).enabled);
    EXPECT_TRUE(State(ID_SCAN_KILL_LIST_LOAD).enabled);
    // The view's answer climbs back to the frame without looping.
    EXPECT_FALSE(State(ID_SCAN_LIST_START).enabled);  // nothing listed
    EXPECT_TRUE(State(IDC_EXIT_APP).enabled);
}

TEST_F(FrameTest, LookIsAppliedCheckedAndStored) {
    OpenFrame();
    EXPECT_EQ(frame_->GetApplicationLook(), ID_VIEW_APPLOOK_OFF_2007_BLUE);  // first start
    EXPECT_EQ(ReadApplicationLook(), ID_VIEW_APPLOOK_OFF_2007_BLUE);

    frame_->DispatchCommand(ID_VIEW_APPLOOK_OFF_2007_AQUA);
    EXPECT_EQ(frame_->GetApplicationLook(), ID_VIEW_APPLOOK_OFF_2007_AQUA);
    EXPECT_TRUE(State(ID_VIEW_APPLOOK_OFF_2007_AQUA).checked);
    EXPECT_FALSE(State(ID_VIEW_APPLOOK_OFF_2007_BLUE).checked);
    EXPECT_EQ(ReadApplicationLook(), ID_VIEW_APPLOOK_OFF_2007_AQUA);
    EXPECT_TRUE(SettingsStored());

    frame_->DispatchCommand(ID_VIEW_APPLOOK_WINDOWS_7);
    EXPECT_TRUE(frame_->GetLookStyle().windows7Ribbon);

    // The next start comes up in the stored look.
    OpenFrame();
    EXPECT_EQ(frame_->GetApplicationLook(), ID_VIEW_APPLOOK_WINDOWS_7);

    // A stored look of 207 is reachable only from the settings; it leaves docking alone.
    ASSERT_TRUE(StoreApplicationLook(ID_VIEW_APPLOOK_WIN_XP));
    OpenFrame();
    EXPECT_EQ(frame_->GetApplicationLook(), ID_VIEW_APPLOOK_WIN_XP);
    EXPECT_TRUE(frame_->GetLookStyle().smartDocking);  // creation switched to smart docking before
}

TEST_F(FrameTest, OutputPaneCommandsStoreVisibilityButThePaneAlwaysStartsShown) {
    OpenFrame();
    EXPECT_TRUE(frame_->IsOutputPaneShown());

    frame_->DispatchCommand(ID_TOOGLE_OUTPUT_PANE);
    EXPECT_FALSE(frame_->IsOutputPaneVisible());
    EXPECT_FALSE(frame_->IsOutputPaneShown());
    EXPECT_EQ(ReadDwordSetting(kOutputPaneVisibleSetting), 0u);
    EXPECT_TRUE(State(ID_HIDE_OUTPUT_PANE).checked);

    frame_->DispatchCommand(ID_VIEW_OUTPUT_PANE);
    EXPECT_TRUE(frame_->IsOutputPaneShown());
    EXPECT_EQ(ReadDwordSetting(kOutputPaneVisibleSetting), 1u);

    frame_->DispatchCommand(ID_HIDE_OUTPUT_PANE);
    EXPECT_FALSE(frame_->IsOutputPaneShown());
    EXPECT_EQ(ReadDwordSetting(kOutputPaneVisibleSetting), 0u);

    // Stored as hidden, the pane still comes up shown.
    OpenFrame();
    EXPECT_TRUE(frame_->IsOutputPaneVisible());
    EXPECT_TRUE(frame_->IsOutputPaneShown());

    // Closed with its own caption button the flag stays set: the next toggle
    // clears it (the pane stays hidden) and the one after shows it.
    frame_->GetDockManager().ClosePane(frame_->GetDockManager().GetPane(kOutputPaneName));
    frame_->GetDockManager().Update();
    EXPECT_FALSE(frame_->IsOutputPaneShown());
    EXPECT_TRUE(frame_->IsOutputPaneVisible());
    frame_->DispatchCommand(ID_TOOGLE_OUTPUT_PANE);
    EXPECT_FALSE(frame_->IsOutputPaneShown());
    frame_->DispatchCommand(ID_TOOGLE_OUTPUT_PANE);
    EXPECT_TRUE(frame_->IsOutputPaneShown());
}

TEST_F(FrameTest, StatusBarShowsWelcomeAndLinkAndFollowsItsCommands) {
    WriteSetting(kWebHostSetting, "www.example.test");
    OpenFrame();
    CMainStatusBar* bar = frame_->GetMainStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetWelcomeText(), "Welcome to " QR_PRODUCT_TITLE);
    EXPECT_EQ(bar->GetLink()->GetLabel(), "www.example.test");

    frame_->DispatchCommand(ID_VIEW_STATUS_BAR);  // already visible: stays so
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(frame_->IsOutputPaneShown());
    frame_->DispatchCommand(ID_HIDE_STATUS_BAR);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(State(ID_HIDE_STATUS_BAR).checked);
    EXPECT_FALSE(State(ID_VIEW_STATUS_BAR).checked);
    frame_->DispatchCommand(ID_TOGGLE_APP_STATUS_BAR);
    EXPECT_TRUE(bar->IsShown());
    frame_->DispatchCommand(ID_TOGGLE_APP_STATUS_BAR);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(frame_->IsOutputPaneShown());  // re-docked, still shown
    EXPECT_EQ(bar->GetWelcomeText(), "Welcome to " QR_PRODUCT_TITLE);

    // A click on the link opens the home page of the configured host.
    wxHyperlinkEvent click(bar->GetLink(), bar->GetLink()->GetId(), bar->GetLink()->GetURL());
    bar->GetLink()->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(openedUrls_.size(), 1u);
    EXPECT_EQ(openedUrls_[0], "http://www.example.test/");
}

TEST_F(FrameTest, WebPageCommandsOpenTheirPagesAndReportBrowserFailures) {
    OpenFrame();
    const std::string host = "http://www.velmor-software.example";
    frame_->DispatchCommand(ID_VELMOR);
    frame_->DispatchCommand(ID_VELMOR_SUPPORT);
    frame_->DispatchCommand(ID_APP_FEEDBACK);
    frame_->DispatchCommand(ID_RIBBON_HELP);
    frame_->DispatchCommand(ID_TRAY_WEB_PAGE);
    const std::vector<std::string> expected = {
        host + "/applications/quietreaper/quietreaper_43.php",
        host + "/applications/quietreaper/quietreaper_support.php",
        host + "/applications/quietreaper/quietreaper_feedback.php",
        host + "/applications/quietreaper/quietreaper_43.php",
        host + "/applications/quietreaper/quietreaper_43.php",
    };
    EXPECT_EQ(openedUrls_, expected);
    EXPECT_TRUE(prompts_.messages.empty());

    urlResult_ = platform::Status::Failure(ENOENT);
    frame_->DispatchCommand(ID_VELMOR);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], BrowserStartErrorMessage(31));
}

TEST_F(FrameTest, MinimizeOptionIsStoredAndReadAtCreation) {
    OpenFrame();
    EXPECT_TRUE(frame_->IsMinimizeToTray());  // absent value: to the tray
    frame_->DispatchCommand(ID_MINIMIZE_TASKBAR);
    EXPECT_FALSE(frame_->IsMinimizeToTray());
    EXPECT_EQ(ReadDwordSetting(kMinimizeToTraySetting), 0u);
    EXPECT_TRUE(State(ID_MINIMIZE_TASKBAR).checked);
    // Minimizing to the taskbar never touches the notification area.
    EXPECT_FALSE(frame_->HideToTray(false));
    EXPECT_FALSE(frame_->IsInTray());

    OpenFrame();
    EXPECT_FALSE(frame_->IsMinimizeToTray());
    frame_->DispatchCommand(ID_MINIMIZE_TRAY);
    EXPECT_EQ(ReadDwordSetting(kMinimizeToTraySetting), 1u);
}

}  // namespace
}  // namespace qr::test

namespace qr::test {
namespace {

using namespace cmd;

// What a click on a ribbon button sends, as the button bar sends it.
void ClickRibbon(CMainFrame& frame, int id) { ASSERT_TRUE(ClickRibbonButton(frame, id)) << id; }

TEST_F(FrameTest, RibbonClicksReachTheirHandlersAndButtonsTakeTheirStates) {
    OpenFrame();
    ClickRibbon(*frame_, ID_TOOGLE_OUTPUT_PANE);
    EXPECT_FALSE(frame_->IsOutputPaneShown());
    ClickRibbon(*frame_, ID_VELMOR);
    EXPECT_EQ(openedUrls_.size(), 1u);

    frame_->RunUpdatePass();
    EXPECT_TRUE(frame_->GetRibbon().AppliedState(ID_CHECK).enabled);
    EXPECT_FALSE(frame_->GetRibbon().AppliedState(ID_KILL_PROCESS).enabled);
    EXPECT_TRUE(frame_->GetRibbon().AppliedState(IDC_EXIT_APP).enabled);
    EXPECT_TRUE(frame_->GetRibbon().AppliedState(ID_MINIMIZE_TRAY).checked);
    ClickRibbon(*frame_, ID_MINIMIZE_TASKBAR);
    EXPECT_TRUE(frame_->GetRibbon().AppliedState(ID_MINIMIZE_TASKBAR).checked);
    EXPECT_FALSE(frame_->GetRibbon().AppliedState(ID_MINIMIZE_TRAY).checked);

    // The split buttons' menus carry the check marks of their commands.
    auto menu = frame_->GetRibbon().BuildMenu(ID_TOOGLE_OUTPUT_PANE,
                                              [this](int id) { return frame_->QueryCommandState(id); });
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsChecked(MenuItemIdFor(ID_VIEW_OUTPUT_PANE)));
    EXPECT_TRUE(menu->IsChecked(MenuItemIdFor(ID_HIDE_OUTPUT_PANE)));
    EXPECT_EQ(menu->GetLabelText(MenuItemIdFor(ID_VIEW_OUTPUT_PANE)), "Show the Output Pane");

    // Choosing an item runs its command, as the menu's event climbs to the frame.
    wxCommandEvent chosen(wxEVT_MENU, MenuItemIdFor(ID_VIEW_OUTPUT_PANE));
    frame_->GetRibbon().FindButtonBar(ID_TOOGLE_OUTPUT_PANE)->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_TRUE(frame_->IsOutputPaneShown());
    wxCommandEvent hideBar(wxEVT_MENU, MenuItemIdFor(ID_HIDE_STATUS_BAR));
    frame_->GetEventHandler()->ProcessEvent(hideBar);
    EXPECT_FALSE(frame_->GetMainStatusBar()->IsShown());
}

}  // namespace
}  // namespace qr::test

namespace qr::test {
namespace {

using namespace cmd;

TEST_F(FrameTest, TrayMenuOffersWhatExistsAndItsChoicesReachTheFrame) {
    OpenFrame();
    frame_->RestoreWindowPlacement(false);
    CTrayIcon* tray = frame_->GetTrayIcon();
    ASSERT_NE(tray, nullptr);
    std::unique_ptr<wxMenu> menu(tray->BuildMenu());
    struct Item {
        int id;
        const char* text;
        bool enabled;
    };
    const Item items[] = {{ID_TRAY_OPEN, "Open Velmor Quietreaper", true},
                          {ID_TRAY_SCAN_START, "Start Scan and Kill", false},
                          {ID_TRAY_SCAN_STOP, "Stop Scan and Kill", false},
                          {ID_TRAY_WEB_PAGE, "Quietreaper on www.velmor-software.example", true},
                          {ID_TRAY_ABOUT, "About Quietreaper", true},
                          {ID_TRAY_CLOSE, "Close Velmor Quietreaper", true}};
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        wxMenuItem* shown = menu->FindItemByPosition(i);
        EXPECT_EQ(CommandIdForMenuItem(shown->GetId()), items[i].id);
        EXPECT_EQ(shown->GetItemLabelText(), items[i].text);
        EXPECT_EQ(shown->IsEnabled(), items[i].enabled) << items[i].text;
    }

    tray->ChooseMenuItem(MenuItemIdFor(ID_TRAY_WEB_PAGE));
    ASSERT_EQ(openedUrls_.size(), 1u);
    EXPECT_EQ(openedUrls_[0], "http://www.velmor-software.example/applications/quietreaper/quietreaper_43.php");

    // "Close" stores the placement and ends the frame, as the exit command does.
    frame_->SetSize(210, 160, 800, 600);
    PumpEvents();
    tray->ChooseMenuItem(MenuItemIdFor(ID_TRAY_CLOSE));
    frame_ = nullptr;
    PumpEvents();
    EXPECT_EQ(ReadSetting(kPlacementSetting), "0,1,-1,-1,-1,-1,210,160,1010,760");
}

}  // namespace
}  // namespace qr::test

namespace qr::test {
namespace {

using namespace cmd;

struct ShownPanel {
    std::string label;
    std::vector<int> commands;  // in the order of the buttons
    bool operator==(const ShownPanel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownPanel& panel) {
    out << '"' << panel.label << "\":";
    for (int id : panel.commands) out << ' ' << id;
    return out;
}

// The ribbon as the user sees it opening each page in turn: page labels,
// and each page's panels with the command ids of their buttons.
std::vector<std::pair<std::string, std::vector<ShownPanel>>> ShownRibbon(wxRibbonBar& bar) {
    std::vector<std::pair<std::string, std::vector<ShownPanel>>> pages;
    for (std::size_t p = 0; p < bar.GetPageCount(); ++p) {
        bar.SetActivePage(p);
        wxRibbonPage* page = bar.GetPage(static_cast<int>(p));
        std::vector<ShownPanel> panels;
        for (wxWindow* child : page->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (panel == nullptr) continue;
            ShownPanel shown{panel->GetLabel().utf8_string(), {}};
            for (wxWindow* part : panel->GetChildren()) {
                auto* buttons = dynamic_cast<wxRibbonButtonBar*>(part);
                if (buttons == nullptr) continue;
                for (std::size_t b = 0; b < buttons->GetButtonCount(); ++b)
                    shown.commands.push_back(buttons->GetItemId(buttons->GetItem(b)));
            }
            panels.push_back(shown);
        }
        pages.emplace_back(page->GetLabel().utf8_string(), panels);
    }
    return pages;
}

TEST_F(FrameTest, RibbonHoldsTheCategoriesPanelsAndButtonsInOrder) {
    OpenFrame(false);
    const std::vector<std::pair<std::string, std::vector<ShownPanel>>> expected = {
        {"Quietreaper",
         {{"Application", {IDC_EXIT_APP}},
          {"", {}},
          {"Kill Process", {ID_KILL_PROCESS, ID_KILL_TREE, ID_SUSPEND_PROCESS, ID_RESUME_PROCESS}},
          {"Process List", {ID_REFRESH, ID_SELECT_WINDOW}},
          {"", {}},
          {"Minimize Options", {ID_MINIMIZE_TASKBAR, ID_MINIMIZE_TRAY}},
          {"", {}},
          {"About Velmor Quietreaper", {ID_VELMOR_SUPPORT, ID_RIBBON_HELP, ID_ABOUT}}}},
        {"Advanced",
         {{"Kill Process Admin Mode", {ID_DOS_DEVICES, ID_RUN_AS_ADMIN}},
          {"Scan and Kill",
           {ID_SCAN_LIST_EDIT, ID_SCAN_KILL_LIST_LOAD, ID_SCAN_LIST_ADD, ID_SCAN_LIST_REMOVE, ID_SCAN_LIST_START,
            ID_SCAN_LIST_STOP}}}},
        {"View",
         {{"", {ID_VIEW_EVENT_LOG}},
          {"", {ID_DOS_DEVICES}},
          {"", {ID_PROCESS_TREE}},
          {"", {ID_UPDATE_SPEED}},
          {"", {ID_TOGGLE_APP_STATUS_BAR}},
          {"", {ID_TOOGLE_OUTPUT_PANE}}}},
        {"Help",
         {{"", {ID_APP_FEEDBACK}}, {"", {ID_CHECK}}, {"", {ID_VELMOR}}, {"", {ID_VELMOR_SUPPORT}}, {"", {ID_ABOUT}}}},
    };
    EXPECT_EQ(ShownRibbon(*frame_->GetRibbon().GetBar()), expected);

    // The buttons' texts, in the order of the table the ribbon is built from.
    const std::map<int, std::string> texts = {
        {IDC_EXIT_APP, "Exit Quietreaper"},
        {ID_KILL_PROCESS, "Kill Process"},
        {ID_REFRESH, "Refresh"},
        {ID_MINIMIZE_TASKBAR, "Minimize to TaskBar"},
        {ID_MINIMIZE_TRAY, "Minimize to Tray"},
        {ID_RIBBON_HELP, "Get Quietreaper Help"},
        {ID_RUN_AS_ADMIN, "Run\xC2\xA0" "As Admin"},
        {ID_SCAN_LIST_EDIT, "Setup Scan List"},
        {ID_SCAN_KILL_LIST_LOAD, "Load Scan List"},
        {ID_SCAN_LIST_ADD, "Add to Scan List"},
        {ID_SCAN_LIST_REMOVE, "Remove from Scan List"},
        {ID_SCAN_LIST_START, "Start Scan and Kill"},
        {ID_SCAN_LIST_STOP, "Stop Scan and Kill"},
        {ID_VIEW_EVENT_LOG, "View Event Log"},
        {ID_TOGGLE_APP_STATUS_BAR, "Status Bar"},
        {ID_TOOGLE_OUTPUT_PANE, "Output Pane"},
        {ID_APP_FEEDBACK, "Feedback and Support"},
        {ID_CHECK, "Check for Update"},
        {ID_VELMOR, "Quietreaper on Velmor"},
        {ID_VELMOR_SUPPORT, "Bring Velmor Support"},
    };
    for (const RibbonCategoryDef& category : RibbonCategories())
        for (const RibbonPanelDef& panel : category.panels)
            for (const RibbonGroup& group : panel.groups)
                for (const RibbonButton& button : group) {
                    const auto text = texts.find(button.id);
                    if (text != texts.end()) {
                        EXPECT_EQ(button.text, text->second) << button.id;
                    }
                }
    // The two about buttons and the two DOS devices buttons differ by their category.
    EXPECT_STREQ(RibbonCategories()[0].panels[7].groups[2][0].text, "About Velmor Quietreaper");
    EXPECT_STREQ(RibbonCategories()[3].panels[4].groups[0][0].text, "About Quietreaper " QR_VERSION_TEXT);
    EXPECT_STREQ(RibbonCategories()[1].panels[0].groups[0][0].text, "");  // small, no text
    EXPECT_STREQ(RibbonCategories()[2].panels[1].groups[0][0].text, "DOS Devices");
}

}  // namespace
}  // namespace qr::test
