// Finding a process in the view: the filter field over the list (Ctrl+F,
// the count "N of M", Escape, what the kill acts on) and the process tree
// (indentation, expanders by key and mouse, siblings sorted, a process
// whose parent is not listed at the top), on real helper processes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "list_row_click.h"
#include "screen_capture.h"
#include "settings_root.h"
#include "ui/process_list_ctrl.h"
#include "view/process_filter_field.h"
#include "view/view_layout.h"
#include "named_helpers.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ViewFilterTreeTest : public ViewTest {
protected:
    // Settings of the test's own, with the key made as the installation
    // makes it; the list is not refreshed by its timer.
    void SetUp() override {
        settingsRoot_.emplace(helpers_.Folder() / "config");
        ASSERT_TRUE(platform_.createSettingsKey(kSettingsKey));
        ASSERT_TRUE(settings_.WriteDword("RefreshInterval", 0, platform::ValueKind::Number));
        if (storedTree_) {
            ASSERT_TRUE(settings_.WriteDword("ProcessTree", *storedTree_, platform::ValueKind::Number));
        }
        withSettings_ = true;
        ViewTest::SetUp();
    }
    void TearDown() override {
        // The tree's processes that are still there (the helper ends only its root).
        for (std::uint32_t pid : treeProcesses_) wxKill(static_cast<long>(pid), wxSIGKILL);
        ViewTest::TearDown();
        settingsRoot_.reset();
    }
    // Every process of the tree below root, kept to end them at the end.
    void KeepTree(std::uint32_t root) {
        for (std::uint32_t child : ChildrenOf(root)) {
            treeProcesses_.push_back(child);
            KeepTree(child);
        }
    }
    ProcessListCtrl& Rows() { return dynamic_cast<ProcessListCtrl&>(List()); }
    ProcessFilterField& Field() { return *view_->GetFilterField(); }
    std::string CountText() {
        auto* count = dynamic_cast<wxTextCtrl*>(view_->FindWindow(kCountEditId));
        return count != nullptr ? std::string(count->GetValue().utf8_str()) : "<no count field>";
    }
    std::string Total() { return std::to_string(engine_->table().count); }
    // The names of the rows shown, as the model has them.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (long item = 0; item < Rows().RowCount(); ++item) names.push_back(Rows().Row(item).texts[kNameColumn]);
        return names;
    }
    long ItemOf(std::uint32_t pid) {
        for (long item = 0; item < Rows().RowCount(); ++item)
            if (Rows().Row(item).processId == pid) return item;
        return -1;
    }
    // The children of a process that run a helper copy of this test's
    // (not, under wine, the console host a console program gets).
    std::vector<std::uint32_t> ChildrenOf(std::uint32_t pid) {
        std::vector<std::uint32_t> children;
        for (const ProcessRow& row : Rows().AllRows())
            if (row.parentId == pid && row.processId != pid && row.texts[kNameColumn].find("qrflt-") == 0)
                children.push_back(row.processId);
        return children;
    }
    // The list with the keyboard focus, for keys typed on the real keyboard.
    bool FocusList() {
        frame_->Raise();
        List().SetFocus();
        return PumpUntil([this] { return wxWindow::FindFocus() == &List() || List().HasFocus(); }, 5s);
    }
    void Type(int key, int modifiers = wxMOD_NONE) {
        keys_.Char(key, modifiers);
        PumpFor(100ms);
    }
    bool Checked(int id) {
        wxUpdateUIEvent event(id);
        view_->GetEventHandler()->ProcessEvent(event);
        return event.GetChecked();
    }
    std::uint32_t StoredTree() {
        std::uint32_t value = 99;
        if (!settings_.ReadDword("ProcessTree", value)) return 99;
        return value;
    }

    std::optional<std::uint32_t> storedTree_;  // "ProcessTree" before the view starts
    NamedHelpers helpers_{"qr_view_find_"};
    std::optional<ScopedSettingsRoot> settingsRoot_;
    std::vector<std::uint32_t> treeProcesses_;
    wxUIActionSimulator keys_;
};

TEST_F(ViewFilterTreeTest, CtrlFFiltersAsTypedCountsNOfMHoldsThroughRefreshesAndEscapeClears) {
    const std::string alpha = helpers_.Copy("qr_helper_sleeper", "qrflt-alpha");
    HelperProcess a1(alpha), a2(alpha), b(helpers_.Copy("qr_helper_sleeper", "qrflt-beta"));
    ASSERT_TRUE(a1.WaitReady() && a2.WaitReady() && b.WaitReady());
    view_->Refresh(-1);
    EXPECT_EQ(CountText(), Total()) << "no filter: the count alone";

    ASSERT_TRUE(FocusList()) << "the list never took the keyboard focus";
    Type('f', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == &Field(); }, 5s)) << "Ctrl+F focuses the field";
    for (char c : std::string("qrflt-al")) Type(c);
    ASSERT_TRUE(PumpUntil([this] { return Rows().RowCount() == 2; }, 5s)) << Rows().RowCount() << " rows";
    const std::string name = fs::path(alpha).filename().string();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{name, name}));
    EXPECT_EQ(CountText(), "2 of " + Total());
    CaptureScreen("process_list_filter.png");

    // A timed refresh and F5 keep the filter; a new match shows at once.
    HelperProcess a3(alpha);
    ASSERT_TRUE(a3.WaitReady());
    view_->OnLiveTick();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{name, name, name}));
    EXPECT_EQ(CountText(), "3 of " + Total());
    Command(cmd::ID_REFRESH);
    EXPECT_EQ(Field().GetValue(), "qrflt-al");
    EXPECT_EQ(Rows().RowCount(), 3);
    EXPECT_EQ(CountText(), "3 of " + Total());

    // Without regard to case, over the path too.
    Field().SetValue("QRFLT-BETA");
    EXPECT_EQ(ItemOf(b.pid()), 0);
    EXPECT_EQ(Rows().RowCount(), 1);

    Field().SetFocus();
    ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == &Field(); }, 5s));
    Type(WXK_ESCAPE);
    EXPECT_TRUE(Field().GetValue().empty());
    EXPECT_EQ(Rows().RowCount(), engine_->table().count);
    EXPECT_EQ(CountText(), Total());
}

TEST_F(ViewFilterTreeTest, KillActsOnTheSelectedRowsThatTheFilterShows) {
    state_.confirmKills = false;
    HelperProcess shown(helpers_.Copy("qr_helper_sleeper", "qrflt-shown"));
    HelperProcess hidden(helpers_.Copy("qr_helper_sleeper", "qrflt-hidden"));
    ASSERT_TRUE(shown.WaitReady() && hidden.WaitReady());
    view_->Refresh(-1);
    // Both selected, then the filter hides one of them.
    SelectOnly(List(), {ItemOf(shown.pid()), ItemOf(hidden.pid())});
    ASSERT_EQ(SelectedRowsOf(List()).size(), 2u);
    Field().SetValue("qrflt-sh");
    ASSERT_EQ(Rows().RowCount(), 1);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{0});
    output_.lines.clear();
    Command(cmd::ID_KILL_PROCESS);
    ASSERT_TRUE(WaitForKillEnd());
    EXPECT_TRUE(shown.WaitEnded());
    EXPECT_FALSE(hidden.ended());
    for (const RecordedLine& line : output_.lines)
        EXPECT_EQ(line.text.find(std::to_string(hidden.pid())), std::string::npos) << line.text;
    // The filter holds after the kill's own refresh.
    EXPECT_EQ(Field().GetValue(), "qrflt-sh");
}

TEST_F(ViewFilterTreeTest, TheTreeIndentsChildrenSortsSiblingsAndOpensAndClosesByKeyAndMouse) {
    HelperProcess tree(helpers_.Copy("qr_helper_tree", "qrflt-tree"));
    ASSERT_TRUE(tree.WaitReady());
    view_->Refresh(-1);
    ASSERT_FALSE(view_->IsProcessTree());
    Command(cmd::ID_PROCESS_TREE);
    ASSERT_TRUE(view_->IsProcessTree());
    EXPECT_TRUE(Checked(cmd::ID_PROCESS_TREE));
    EXPECT_EQ(StoredTree(), 1u);

    // The filter shows the tree with every process above it, down to this
    // test's own, which does not hold the text.
    Field().SetValue("qrflt-tree");
    const long root = ItemOf(tree.pid());
    ASSERT_GE(root, 0);
    const long self = ItemOf(static_cast<std::uint32_t>(wxGetProcessId()));
    ASSERT_GE(self, 0) << "the test's own process shows as the tree's ancestor";
    EXPECT_LT(self, root);
    EXPECT_EQ(Rows().DepthOf(root), Rows().DepthOf(self) + 1);
    KeepTree(tree.pid());
    const std::vector<std::uint32_t> children = ChildrenOf(tree.pid());
    ASSERT_EQ(children.size(), 2u);
    // Its six descendants stand right below the root (other programs of
    // the name may show elsewhere).
    ASSERT_EQ(treeProcesses_.size(), 6u);
    for (long k = 1; k <= 6; ++k) {
        ASSERT_LT(root + k, Rows().RowCount());
        EXPECT_NE(std::find(treeProcesses_.begin(), treeProcesses_.end(), Rows().Row(root + k).processId),
                  treeProcesses_.end());
    }
    const int total = Rows().RowCount();
    for (std::uint32_t child : children) {
        const long item = ItemOf(child);
        EXPECT_GT(item, root);
        EXPECT_EQ(Rows().DepthOf(item), Rows().DepthOf(root) + 1);
        for (std::uint32_t grandchild : ChildrenOf(child)) {
            EXPECT_GT(ItemOf(grandchild), item);
            EXPECT_EQ(Rows().DepthOf(ItemOf(grandchild)), Rows().DepthOf(root) + 2);
        }
    }
    // The shown name is indented by its depth.
    const std::string rootText = std::string(List().GetItemText(root, 1).utf8_str());
    const std::string childText = std::string(List().GetItemText(ItemOf(children[0]), 1).utf8_str());
    EXPECT_GT(childText.find("qrflt-tree"), rootText.find("qrflt-tree")) << rootText << " / " << childText;

    // Sorted by id descending, the children swap under their root.
    view_->OnColumnHeaderClick(kIdColumn);
    view_->OnColumnHeaderClick(kIdColumn);
    ASSERT_FALSE(view_->Sorting().Ascending());
    const std::uint32_t high = std::max(children[0], children[1]);
    const std::uint32_t low = std::min(children[0], children[1]);
    EXPECT_EQ(ItemOf(high), ItemOf(tree.pid()) + 1);
    EXPECT_EQ(ItemOf(low), ItemOf(tree.pid()) + 4);
    view_->OnColumnHeaderClick(kNameColumn);

    // Left closes the selected process, Right opens it.
    const long rootNow = ItemOf(tree.pid());
    SelectOnly(List(), {rootNow});
    ASSERT_TRUE(FocusList()) << "the list never took the keyboard focus";
    Type(WXK_LEFT);
    EXPECT_EQ(Rows().RowCount(), total - 6);
    EXPECT_EQ(Rows().ExpanderOf(rootNow), ProcessRowModel::Expander::Collapsed);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{rootNow});
    Type(WXK_RIGHT);
    EXPECT_EQ(Rows().RowCount(), total);
    // Right on an open process goes to its first child, Left back up.
    Type(WXK_RIGHT);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{rootNow + 1});
    Type(WXK_LEFT);  // closes the child
    EXPECT_EQ(Rows().RowCount(), total - 2);
    Type(WXK_LEFT);  // a closed one goes to its parent
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{rootNow});
    Type(WXK_RIGHT);
    Type(WXK_RIGHT);
    Type(WXK_RIGHT);  // opens the child again
    EXPECT_EQ(Rows().RowCount(), total);

    // A click on the root's expander closes it; another opens it.
    auto clickExpander = [this](long item) {
        const wxRect expander = Rows().ExpanderRect(item);
        ASSERT_FALSE(expander.IsEmpty());
        ClickListAt(Rows(), wxPoint(expander.x + expander.width / 2, expander.y + expander.height / 2));
        PumpFor(200ms);
    };
    clickExpander(rootNow);
    EXPECT_EQ(Rows().RowCount(), total - 6);
    CaptureScreen("process_tree_closed.png");
    clickExpander(rootNow);
    EXPECT_EQ(Rows().RowCount(), total);
    SelectOnly(List(), {rootNow + 1});
    PumpFor(200ms);
    CaptureScreen("process_tree.png");

    // A timed refresh keeps the tree and the selection on its process.
    const std::uint32_t selected = Rows().Row(rootNow + 1).processId;
    view_->OnLiveTick();
    EXPECT_EQ(Rows().RowCount(), total);
    ASSERT_EQ(SelectedRowsOf(List()).size(), 1u);
    EXPECT_EQ(Rows().Row(SelectedRowsOf(List())[0]).processId, selected);

    Command(cmd::ID_PROCESS_TREE);
    EXPECT_FALSE(view_->IsProcessTree());
    EXPECT_FALSE(Checked(cmd::ID_PROCESS_TREE));
    EXPECT_EQ(StoredTree(), 0u);
    for (long item = 0; item < Rows().RowCount(); ++item)
        EXPECT_NE(Rows().Row(item).texts[kNameColumn].find("qrflt-tree"), std::string::npos) << "flat: matches only";
}

TEST_F(ViewFilterTreeTest, AProcessWhoseParentIsNotListedStandsAtTheTop) {
    HelperProcess tree(helpers_.Copy("qr_helper_tree", "qrflt-orphans"));
    ASSERT_TRUE(tree.WaitReady());
    view_->Refresh(-1);
    KeepTree(tree.pid());
    const std::vector<std::uint32_t> children = ChildrenOf(tree.pid());
    ASSERT_EQ(children.size(), 2u);
    const std::vector<std::uint32_t> orphans = ChildrenOf(children[0]);
    ASSERT_EQ(orphans.size(), 2u);
    // The middle process is gone from the system's list.
    platform_.unlisted.insert(children[0]);
    Command(cmd::ID_PROCESS_TREE);
    Field().SetValue("qrflt-orphans");
    view_->Refresh(-1);
    view_->OnLiveTick();
    ASSERT_EQ(ItemOf(children[0]), -1);
    for (std::uint32_t orphan : orphans) {
        ASSERT_GE(ItemOf(orphan), 0);
        EXPECT_EQ(Rows().DepthOf(ItemOf(orphan)), 0);
    }
    EXPECT_EQ(Rows().DepthOf(ItemOf(children[1])), Rows().DepthOf(ItemOf(tree.pid())) + 1);
    PumpFor(200ms);
    CaptureScreen("process_tree_orphans.png");
}

class ViewStoredTreeTest : public ViewFilterTreeTest {
protected:
    void SetUp() override {
        storedTree_ = 1;
        ViewFilterTreeTest::SetUp();
    }
};

TEST_F(ViewStoredTreeTest, TheTreeKeptInTheSettingsShowsAtStart) {
    EXPECT_TRUE(view_->IsProcessTree());
    EXPECT_TRUE(Checked(cmd::ID_PROCESS_TREE));
    // A process this test started stands below the test's own.
    HelperProcess child(helpers_.Copy("qr_helper_sleeper", "qrflt-child"));
    ASSERT_TRUE(child.WaitReady());
    view_->Refresh(-1);
    const long self = ItemOf(static_cast<std::uint32_t>(wxGetProcessId()));
    const long item = ItemOf(child.pid());
    ASSERT_GE(self, 0);
    ASSERT_GT(item, self);
    EXPECT_EQ(Rows().DepthOf(item), Rows().DepthOf(self) + 1);
}

}  // namespace
}  // namespace qr::test
