// The process list's rules that need no window: sorting keys, type-ahead,
// the context menu, command states and the rows a kill acts on.
#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "view/context_menu_items.h"
#include "view/kill_selection.h"
#include "ui/process_sort.h"
#include "view/type_ahead.h"
#include "view/view_commands.h"

namespace qr {
namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(ProcessSort, ColumnComparisons) {
    struct Case {
        int column;
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {kNameColumn, "bash", "Bash", 0},         // ASCII case is ignored
        {kNameColumn, "Xorg", "bash", 1},
        {kNameColumn, "bash", "bashrc", -1},      // a prefix sorts first
        {kNameColumn, "_x", "a", -1},             // '_' < 'a' once lower-cased ('_' > 'A' raw)
        {kPathColumn, "/usr/bin/Zsh", "/usr/bin/bash", 1},
        {kIdColumn, "9", "10", -1},               // numbers, not texts
        {kIdColumn, "4294967295", "2", 1},
        {kBitnessColumn, "32 Bits", "64 Bits", -1},
        {kOwnerColumn, "root", "daniel", 0},      // owners without digits all compare equal
        {kOwnerColumn, "1000", "999", 1},         // a numeric owner sorts by its value
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sign(CompareColumnTexts(c.column, c.a, c.b)), c.expected)
            << "column " << c.column << ": " << c.a << " vs " << c.b;
}

TEST(ProcessSort, LeadingIntegerAndHeaderDirection) {
    EXPECT_EQ(LeadingInteger("1234 abc"), 1234);
    EXPECT_EQ(LeadingInteger("abc"), 0);
    EXPECT_EQ(LeadingInteger(""), 0);
    EXPECT_EQ(LeadingInteger("99999999999999999999999"), LeadingInteger("99999999999999999999999"));
    EXPECT_GT(LeadingInteger("99999999999999999999999"), 0);  // saturates, never wraps negative

    EXPECT_TRUE(AscendingAfterHeaderClick(kIdColumn, kNameColumn, false));  // new column: ascending
    EXPECT_FALSE(AscendingAfterHeaderClick(kIdColumn, kIdColumn, true));    // same column: toggles
    EXPECT_TRUE(AscendingAfterHeaderClick(kIdColumn, kIdColumn, false));
}

TEST(TypeAhead, StepsThroughMatchesWithoutWrapping) {
    const std::vector<std::string> names = {"bash", "sshd", "Systemd", "cron", "sleep", "xterm"};
    TypeAheadState state;
    EXPECT_EQ(ChooseTypeAheadRow(state, 'S', names), 1);
    EXPECT_EQ(ChooseTypeAheadRow(state, 'S', names), 2);  // upper-cased names count too
    EXPECT_EQ(ChooseTypeAheadRow(state, 'S', names), 4);
    EXPECT_EQ(ChooseTypeAheadRow(state, 'S', names), std::nullopt);  // a fourth S: nothing
    EXPECT_EQ(ChooseTypeAheadRow(state, 'C', names), 3);  // another letter starts over
    EXPECT_EQ(ChooseTypeAheadRow(state, 'S', names), 1);
    EXPECT_EQ(ChooseTypeAheadRow(state, 'Q', names), std::nullopt);

    TypeAheadState untouched = state;
    EXPECT_EQ(ChooseTypeAheadRow(state, '5', names), std::nullopt);  // not a letter
    EXPECT_EQ(state.lastKey, untouched.lastKey);
    EXPECT_EQ(state.keyRepeat, untouched.keyRepeat);
}

TEST(ContextMenu, SingleAndSeveralRowForms) {
    EXPECT_TRUE(ContextMenuItems(0).empty());

    std::vector<std::pair<int, std::string>> single;
    for (const auto& item : ContextMenuItems(1)) single.emplace_back(item.id, item.text);
    const std::vector<std::pair<int, std::string>> expectedSingle = {
        {190, "Show Process Data"}, {191, "Show Version Data"}, {192, "Show Loaded Modules"},
        {197, "Show Services Data"}, {198, "Show File Data"}, {193, "Show Web Informations"},
        {0, ""}, {194, "Add Process to Scan List"}, {196, "Remove Process from Scan List"},
        {0, ""}, {195, "Kill Process"}, {199, "Kill Process Tree"},
        {0, ""}, {200, "Suspend Process"}, {201, "Resume Process"}};
    EXPECT_EQ(single, expectedSingle);

    std::vector<std::pair<int, std::string>> several;
    for (const auto& item : ContextMenuItems(37)) several.emplace_back(item.id, item.text);
    const std::vector<std::pair<int, std::string>> expectedSeveral = {
        {194, "Add Processes to Scan List"}, {196, "Remove Processes from Scan List"}, {0, ""},
        {195, "Kill Processes"}, {199, "Kill Process Trees"}, {0, ""},
        {200, "Suspend Processes"}, {201, "Resume Processes"}};
    EXPECT_EQ(several, expectedSeveral);
}

TEST(ViewCommands, EnabledStates) {
    using namespace cmd;
    const ViewCommandState none{0, false};
    const ViewCommandState one{1, false};
    const ViewCommandState elevated{3, true};
    EXPECT_EQ(ViewCommandEnabled(ID_KILL_PROCESS, none), false);
    EXPECT_EQ(ViewCommandEnabled(ID_KILL_PROCESS, one), true);
    EXPECT_EQ(ViewCommandEnabled(ID_RUN_AS_ADMIN, one), true);
    EXPECT_EQ(ViewCommandEnabled(ID_RUN_AS_ADMIN, elevated), false);
    for (int id : {ID_REFRESH, ID_DOS_DEVICES, ID_VIEW_EVENT_LOG}) {
        EXPECT_EQ(ViewCommandEnabled(id, none), true) << id;
    }
    EXPECT_EQ(ViewCommandEnabled(IDC_EXIT_APP, one), std::nullopt);  // the frame's own command

    // While a kill runs, what would change the table waits for its end.
    const ViewCommandState killing{2, false, true};
    for (int id : {ID_KILL_PROCESS, ID_CTX_KILL, ID_REFRESH}) EXPECT_EQ(ViewCommandEnabled(id, killing), false) << id;
    for (int id : {ID_DOS_DEVICES, ID_VIEW_EVENT_LOG, ID_CTX_SHOW_PROCESS_DATA, ID_RUN_AS_ADMIN})
        EXPECT_EQ(ViewCommandEnabled(id, killing), true) << id;

    EXPECT_EQ(TabForShowCommand(ID_CTX_SHOW_SERVICES), 3);
    EXPECT_EQ(TabForShowCommand(ID_CTX_SHOW_WEB_INFO), 5);
    EXPECT_EQ(TabForShowCommand(ID_CTX_KILL), -1);
}

TEST(ViewCommands, ScanCommandsFollowTheScanState) {
    using namespace cmd;
    // selected rows, scanning, names listed, clock ready; the context menu's
    // add and remove follow the selection alone, also while scanning.
    struct Case {
        const char* what;
        ViewCommandState state;
        bool edit, load, add, remove, start, stop, contextAddRemove;
    };
    const Case cases[] = {
        {"idle, nothing selected, empty list", {0, false, false, false, 0, true}, true, true, false, false, false, false, false},
        {"idle, a row selected, empty list", {1, false, false, false, 0, true}, true, true, true, true, false, false, true},
        {"idle, names listed", {2, false, false, false, 3, true}, true, true, true, true, true, false, true},
        {"names listed but no clock", {2, false, false, false, 3, false}, true, true, true, true, false, false, true},
        {"scanning", {2, false, false, true, 3, true}, false, false, false, false, false, true, true},
        {"scanning while a kill runs", {2, false, true, true, 3, true}, false, false, false, false, false, true, true},
        {"scanning, nothing selected", {0, false, false, true, 3, true}, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewCommandEnabled(ID_SCAN_LIST_EDIT, c.state), c.edit) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_SCAN_KILL_LIST_LOAD, c.state), c.load) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_SCAN_LIST_ADD, c.state), c.add) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_CTX_ADD_TO_SCAN_LIST, c.state), c.contextAddRemove) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_SCAN_LIST_REMOVE, c.state), c.remove) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_CTX_REMOVE_FROM_SCAN_LIST, c.state), c.contextAddRemove) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_SCAN_LIST_START, c.state), c.start) << c.what;
        EXPECT_EQ(ViewCommandEnabled(ID_SCAN_LIST_STOP, c.state), c.stop) << c.what;
    }
}

TEST(ViewCommands, ProcessCountLine) {
    EXPECT_EQ(ProcessCountLine(312, 0.0421f),
              "Number of Processes Found: 312  Time for Process Enumeration: 0.042 sec.");
}

TEST(KillSelection, TargetsAndLandingRow) {
    const std::vector<SelectedRow> rows = {{2, 4711, 90}, {5, 0, 0}, {9, 88, 91}};
    const auto targets = KillTargetsFrom(rows);
    ASSERT_EQ(targets.size(), 2u);  // a row without a process is left out
    EXPECT_EQ(targets[0].processId, 4711u);
    EXPECT_EQ(targets[0].startTime, 90u);
    EXPECT_EQ(targets[1].processId, 88u);
    EXPECT_EQ(targets[1].startTime, 91u);
    EXPECT_EQ(RowAfterKill(rows), 9);
    EXPECT_EQ(RowAfterKill({}), 0);
}

}  // namespace
}  // namespace qr
