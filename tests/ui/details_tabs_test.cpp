// The details tab control: six pages in order, page placement, the user's
// tab switch and its notification, greyed tabs, the services tab rule.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

#include "details/details_page.h"
#include "details/details_tabs.h"
#include "details/grid_details_page.h"
#include "details/show_process_data_dlg.h"
#include "details_grid_reader.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "view/ext_tab_ctrl.h"

namespace qr {
namespace {

// A details page that records what it was asked to show.
class RecordingPage : public wxPanel, public DetailsPage {
public:
    explicit RecordingPage(wxWindow* parent) : wxPanel(parent) {}
    // "multiple", "gone" or the process id.
    void DisplayProcess(const DetailsSelection& selection) override {
        if (selection.IsMultiple())
            shown.push_back("multiple");
        else if (selection.Process() == nullptr)
            shown.push_back("gone");
        else
            shown.push_back(std::to_string(selection.Process()->processId));
    }
    std::vector<std::string> shown;
};

class TabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "tabs");
        tabs_ = new CExtTabCtrl(frame_, 1060, wxPoint(0, 0), wxSize(500, 400));
        AddDetailsPages(*tabs_, DetailsTabs({platform_->roles().details, platform_->roles().facts, platform_->roles().desktop, settings_, *http_}));
        frame_->Bind(QR_EVT_TAB_CHANGED, [this](wxCommandEvent& e) { notified_.push_back(e.GetInt()); });
        frame_->Show();
    }
    void TearDown() override { frame_->Destroy(); }

    // A left click at the middle of tab i, delivered as the mouse would.
    void ClickTab(int i) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        const wxRect rect = tabs_->GetTabRect(i);
        click.SetPosition(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        click.SetEventObject(tabs_);
        tabs_->HandleWindowEvent(click);
    }

    // Only the current tab's page is visible (a page not made yet is not).
    void ExpectOnlyPageShown(int current) {
        for (int i = 0; i < tabs_->GetTabCount(); ++i) {
            const wxWindow* page = tabs_->GetPage(i);
            EXPECT_EQ(page != nullptr && page->IsShown(), i == current) << "page " << i;
        }
    }

    CShowProcessDataDlg* ProcessPage() const {
        return dynamic_cast<CShowProcessDataDlg*>(tabs_->GetDetailsPage(kProcessDataTab));
    }

    std::unique_ptr<platform::SystemPlatform> platform_ = platform::CreateSystemPlatform();
    SettingsStore settings_{platform_->roles().settingsKey};
    std::unique_ptr<platform::HttpClient> http_ = platform::MakeHttpClient();
    wxFrame* frame_ = nullptr;
    CExtTabCtrl* tabs_ = nullptr;
    std::vector<int> notified_;
};

TEST_F(TabsTest, SixEnabledTabsInOrderWithTheFirstShown) {
    const char* texts[] = {"Process Data", "Version Data", "Modules Data",
                           "Services Data", "File Data", "Web Data"};
    tabs_->SetSize(900, 400);  // room for every label
    ASSERT_EQ(tabs_->GetTabCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs_->GetTabText(i), texts[i]);
        EXPECT_TRUE(tabs_->IsTabEnabled(i));
        // Only the first tab's page is made at start; the others on first show.
        EXPECT_EQ(tabs_->GetPage(i) != nullptr, i == 0) << "page " << i;
        // One fixed size for all tabs: 24 high, 60 wide or wider when a label needs it.
        const wxRect rect = tabs_->GetTabRect(i);
        EXPECT_EQ(rect.GetSize(), tabs_->GetTabRect(0).GetSize());
        EXPECT_EQ(rect.height, 24);
        EXPECT_GE(rect.width, 60);
        EXPECT_GT(rect.width, tabs_->GetTextExtent(texts[i]).x);
        if (i > 0) {
            EXPECT_EQ(rect.x, tabs_->GetTabRect(i - 1).GetRight() + 1);
        }
    }
    EXPECT_NE(ProcessPage(), nullptr);
    EXPECT_EQ(tabs_->GetCurrentTab(), 0);
    EXPECT_EQ(tabs_->GetPreviousTab(), 0);
    ExpectOnlyPageShown(0);
    // A page is made, once, when its tab is first chosen; coming back keeps it.
    for (int i = 1; i < 6; ++i) {
        ClickTab(i);
        ASSERT_NE(tabs_->GetDetailsPage(i), nullptr) << "page " << i;
        ExpectOnlyPageShown(i);
    }
    const wxWindow* modules = tabs_->GetPage(kModulesDataTab);
    ClickTab(kProcessDataTab);
    ClickTab(kModulesDataTab);
    EXPECT_EQ(tabs_->GetPage(kModulesDataTab), modules);
}

// Beside the process list the control is narrower than the row of labels:
// the tabs then share its width, so the last ones can still be clicked
// (down to six times the item width).
TEST_F(TabsTest, EveryTabLiesWithinANarrowControl) {
    for (const int width : {500, 400, 364}) {  // 364: six tabs of the 60-pixel item width
        tabs_->SetSize(width, 300);
        for (int i = 0; i < tabs_->GetTabCount(); ++i) {
            const wxRect rect = tabs_->GetTabRect(i);
            EXPECT_LE(rect.GetRight(), width - 1) << "tab " << i << " at width " << width;
            EXPECT_GE(rect.width, 60);
            EXPECT_EQ(tabs_->HitTest(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)), i);
        }
    }
    ClickTab(kWebDataTab);
    EXPECT_EQ(tabs_->GetCurrentTab(), kWebDataTab);
}

TEST_F(TabsTest, PagesFollowTheControlWithFixedMargins) {
    // One row of tabs where the labels fit it, two where they do not; the
    // page moves down by the second row.
    for (const wxSize size : {wxSize(800, 650), wxSize(500, 400), wxSize(300, 200)}) {
        tabs_->SetSize(size);
        const int top = tabs_->GetRowCount() == 1 ? 30 : 30 + tabs_->GetItemSize().y;
        // Pages made at this size and pages made before it alike.
        for (int i = 0; i < tabs_->GetTabCount(); ++i) {
            tabs_->SetActiveTab(i);
            EXPECT_EQ(tabs_->GetPage(i)->GetRect(), wxRect(10, top, size.x - 20, size.y - top - 10))
                << "page " << i << " at " << size.x << "x" << size.y;
        }
        EXPECT_GT(top, tabs_->GetTabRect(kWebDataTab).GetBottom()) << "the page covers a tab";
    }
    tabs_->SetSize(800, 650);
    EXPECT_EQ(tabs_->GetRowCount(), 1);
    tabs_->SetSize(300, 200);
    EXPECT_EQ(tabs_->GetRowCount(), 2);
    // The process data grid fills its page.
    auto* processPage = ProcessPage();
    EXPECT_EQ(processPage->grid()->GetSize(), processPage->GetClientSize());
}

TEST_F(TabsTest, ControlPageKeysSwitchTabsSkippingGreyedOnes) {
    auto key = [](int code, bool control) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.m_controlDown = control;
        return event;
    };
    tabs_->EnableTab(kServicesDataTab, false);
    tabs_->SetActiveTab(kModulesDataTab);
    EXPECT_TRUE(tabs_->HandleTabSwitchKey(key(WXK_PAGEDOWN, true)));
    EXPECT_EQ(tabs_->GetCurrentTab(), kFileDataTab);
    EXPECT_TRUE(tabs_->HandleTabSwitchKey(key(WXK_PAGEUP, true)));
    EXPECT_EQ(tabs_->GetCurrentTab(), kModulesDataTab);
    tabs_->SetActiveTab(kWebDataTab);
    EXPECT_TRUE(tabs_->HandleTabSwitchKey(key(WXK_PAGEDOWN, true)));
    EXPECT_EQ(tabs_->GetCurrentTab(), kProcessDataTab);  // round past the end
    EXPECT_TRUE(tabs_->HandleTabSwitchKey(key(WXK_PAGEUP, true)));
    EXPECT_EQ(tabs_->GetCurrentTab(), kWebDataTab);
    ExpectOnlyPageShown(kWebDataTab);
    // Each switch is the user's: the view hears of it and fills the page.
    EXPECT_EQ(notified_, (std::vector<int>{kFileDataTab, kModulesDataTab, kProcessDataTab, kWebDataTab}));

    // Page keys alone, or with another modifier, are the focused control's.
    EXPECT_FALSE(tabs_->HandleTabSwitchKey(key(WXK_PAGEDOWN, false)));
    wxKeyEvent shifted = key(WXK_PAGEDOWN, true);
    shifted.m_shiftDown = true;
    EXPECT_FALSE(tabs_->HandleTabSwitchKey(shifted));
    EXPECT_FALSE(tabs_->HandleTabSwitchKey(key('A', true)));
    EXPECT_EQ(tabs_->GetCurrentTab(), kWebDataTab);
}

TEST_F(TabsTest, CutLabelsShowInFullAsTooltips) {
    tabs_->SetSize(800, 300);
    ASSERT_FALSE(tabs_->LabelsCut());
    tabs_->SetSize(180, 300);  // narrower than two rows of full labels
    ASSERT_TRUE(tabs_->LabelsCut());
    for (int i = 0; i < tabs_->GetTabCount(); ++i) {
        const wxRect rect = tabs_->GetTabRect(i);
        EXPECT_LE(rect.GetRight(), 179) << "tab " << i;
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        motion.SetEventObject(tabs_);
        tabs_->HandleWindowEvent(motion);
        EXPECT_EQ(tabs_->GetToolTipText(), tabs_->GetTabText(i));
    }
}

TEST_F(TabsTest, AUserSwitchShowsThePageAndNotifies) {
    ClickTab(2);
    EXPECT_EQ(tabs_->GetCurrentTab(), 2);
    EXPECT_EQ(tabs_->GetPreviousTab(), 2);
    ExpectOnlyPageShown(2);
    EXPECT_EQ(notified_, std::vector<int>{2});

    // Clicking the tab that shows already changes nothing.
    ClickTab(2);
    EXPECT_EQ(notified_, std::vector<int>{2});

    // SetActiveTab switches without notification.
    tabs_->SetActiveTab(5);
    ExpectOnlyPageShown(5);
    EXPECT_EQ(notified_, std::vector<int>{2});
}

TEST_F(TabsTest, AGreyedTabClickKeepsThePreviousTab) {
    ClickTab(1);
    notified_.clear();
    tabs_->EnableTab(kServicesDataTab, false);
    EXPECT_FALSE(tabs_->IsTabEnabled(kServicesDataTab));

    ClickTab(kServicesDataTab);
    EXPECT_EQ(tabs_->GetCurrentTab(), 1);
    ExpectOnlyPageShown(1);
    EXPECT_TRUE(notified_.empty());

    tabs_->EnableTab(kServicesDataTab, true);
    ClickTab(kServicesDataTab);
    EXPECT_EQ(tabs_->GetCurrentTab(), kServicesDataTab);
    EXPECT_EQ(notified_, std::vector<int>{kServicesDataTab});
}

TEST_F(TabsTest, LeavingAServiceHostBringsProcessDataForward) {
    EXPECT_FALSE(ApplyServiceHostRule(*tabs_, true));
    ClickTab(kServicesDataTab);
    ASSERT_EQ(tabs_->GetCurrentTab(), kServicesDataTab);

    EXPECT_TRUE(ApplyServiceHostRule(*tabs_, false));
    EXPECT_FALSE(tabs_->IsTabEnabled(kServicesDataTab));
    EXPECT_EQ(tabs_->GetCurrentTab(), kProcessDataTab);
    ExpectOnlyPageShown(kProcessDataTab);

    // Another tab in front stays in front.
    ClickTab(kFileDataTab);
    EXPECT_FALSE(ApplyServiceHostRule(*tabs_, false));
    EXPECT_EQ(tabs_->GetCurrentTab(), kFileDataTab);
    EXPECT_FALSE(ApplyServiceHostRule(*tabs_, true));
    EXPECT_TRUE(tabs_->IsTabEnabled(kServicesDataTab));
}

TEST_F(TabsTest, TheViewUpdatesTheVisiblePageOnNotification) {
    // The contract as the view uses it: the notified index names the page
    // to fill, reachable as a DetailsPage.
    auto* recording = new RecordingPage(tabs_);
    const int index = tabs_->AddPage(recording, "Extra");
    ASSERT_EQ(index, 6);
    frame_->Bind(QR_EVT_TAB_CHANGED, [this](wxCommandEvent& e) {
        tabs_->GetDetailsPage(e.GetInt())->DisplayProcess(MULTIPLE_SELECTION);
        e.Skip();
    });
    ClickTab(index);
    EXPECT_EQ(recording->shown, std::vector<std::string>{"multiple"});
    EXPECT_TRUE(recording->IsShown());
}

// A grid page that shows whatever content it is given.
class ContentPage : public CGridDetailsPage {
public:
    explicit ContentPage(wxWindow* parent) : CGridDetailsPage(parent, 1015, nullptr) {}
    void DisplayProcess(const DetailsSelection&) override { ShowContent(content); }
    GridContent content;
};

// List pages repeat headings and row names (two modules of one name, the
// same rows for every service): every group and row is shown all the same.
TEST_F(TabsTest, GridPagesShowRepeatedHeadingsAndRowNames) {
    auto* page = new ContentPage(tabs_);
    page->content = {{"Service", {{"Name", "a", "first"}, {"Name", "b", "second"}}},
                     {"Service", {{"Name", "c", "third"}}}};
    page->DisplayProcess(DetailsSelection());
    page->DisplayProcess(DetailsSelection());  // and again: every update starts from an empty grid
    const auto groups = test::ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& group : groups) EXPECT_EQ(group.heading, "Service");
    ASSERT_EQ(groups[0].rows.size(), 2u);
    ASSERT_EQ(groups[1].rows.size(), 1u);
    EXPECT_EQ(groups[0].rows[1].value, "b");
    EXPECT_EQ(groups[0].rows[1].description, "second");
    EXPECT_EQ(groups[1].rows[0].name, "Name");
    EXPECT_EQ(groups[1].rows[0].value, "c");
}

TEST_F(TabsTest, ProcessDataPageForSeveralRowsAndForAGoneProcess) {
    auto* page = ProcessPage();
    page->DisplayProcess(MULTIPLE_SELECTION);
    const auto groups = test::ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].heading, "Process Attributes");
    EXPECT_EQ(groups[1].heading, "Process Times");
    EXPECT_EQ(groups[2].heading, "Process Memory Statistics");
    EXPECT_EQ(groups[0].rows.size(), 5u);
    EXPECT_EQ(groups[1].rows.size(), 4u);
    EXPECT_EQ(groups[2].rows.size(), 9u);
    for (const auto& group : groups) {
        for (const auto& row : group.rows) EXPECT_EQ(row.value, "Multiple Values") << row.name;
    }
    EXPECT_EQ(groups[2].rows.back().name, "Peak Page File Usage");

    page->DisplayProcess(DetailsSelection());  // the process is gone
    EXPECT_EQ(page->grid()->GetRoot()->GetChildCount(), 0u);
}

TEST_F(TabsTest, ProcessDataPageShowsTheEntryItWasHanded) {
    // The page reads the copy it is given, not a table that later snapshots refill.
    ProcessEntry entry;
    entry.processId = 4242;
    entry.name = "copied tool";
    entry.path = "/opt/copied tool";
    const DetailsSelection selection(entry);
    entry.processId = 1;
    entry.name = "changed";
    auto* page = ProcessPage();
    page->DisplayProcess(selection);
    const auto groups = test::ReadGrid(*page->grid());
    const test::ShownRow* id = test::FindRow(groups, "Process Identifer");
    const test::ShownRow* name = test::FindRow(groups, "Process Name");
    ASSERT_NE(id, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(id->value, "4242");
    EXPECT_EQ(name->value, "copied tool");
}

}  // namespace
}  // namespace qr
