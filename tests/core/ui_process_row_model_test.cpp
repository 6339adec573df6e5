// The rows a process list shows: the filter over name, id, owner, path and
// command line, the tree of who started whom with its depths, expanders and
// sibling sort, and what stays through a refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/process_row_model.h"

namespace qr {
namespace {

ProcessRow Row(std::uint32_t id, std::uint32_t parent, std::uint64_t created, const std::string& name,
               const std::string& owner = "user", const std::string& path = "", const std::string& command = "") {
    ProcessRow row;
    row.processId = id;
    row.startTime = created * 7 + 1;  // an identity of the system's own, not ordered like the start
    row.parentId = parent;
    row.created = created;
    row.texts[kNameColumn] = name;
    row.texts[kIdColumn] = std::to_string(id);
    row.texts[kOwnerColumn] = owner;
    row.texts[kPathColumn] = path;
    row.texts[kCommandLineColumn] = command;
    row.texts[kParentIdColumn] = std::to_string(parent);
    return row;
}

// "name@depth" of every shown row, in order.
std::vector<std::string> Shown(const ProcessRowModel& model) {
    std::vector<std::string> shown;
    for (std::size_t at = 0; at < model.ShownCount(); ++at)
        shown.push_back(model.ShownRow(at).texts[kNameColumn] + "@" + std::to_string(model.DepthAt(at)));
    return shown;
}

std::size_t PositionOf(const ProcessRowModel& model, const std::string& name) {
    for (std::size_t at = 0; at < model.ShownCount(); ++at)
        if (model.ShownRow(at).texts[kNameColumn] == name) return at;
    return ProcessRowModel::kNone;
}

// A small system: init above a shell with two children, a daemon of
// another user, and a process whose parent is gone.
std::vector<ProcessRow> System() {
    return {
        Row(1, 0, 100, "init", "root", "/sbin/init", "/sbin/init splash"),
        Row(300, 1, 300, "bash", "ann", "/usr/bin/bash", "bash --login"),
        Row(412, 300, 410, "Vim", "ann", "/usr/bin/vim", "vim /home/ann/Notes.txt"),
        Row(405, 300, 400, "make", "ann", "/usr/bin/make", "make -j4 QuietTarget"),
        Row(77, 1, 150, "cron", "root", "/usr/sbin/cron", "cron -f"),
        Row(900, 555, 800, "orphan", "bob", "/opt/orphan", "orphan --daemon"),
    };
}

TEST(ProcessRowModel, TheFilterKeepsRowsHoldingTheTextInAnyOfFiveFieldsWithoutRegardToCase) {
    struct Case {
        const char* text;
        std::vector<std::string> names;  // shown, in name order
    };
    const Case cases[] = {
        {"", {"bash", "cron", "init", "make", "orphan", "Vim"}},
        {"VIM", {"Vim"}},                  // name, other case
        {"41", {"Vim"}},                   // part of an id
        {"ROOT", {"cron", "init"}},        // owner
        {"/usr/b", {"bash", "make", "Vim"}},  // path
        {"quiettarget", {"make"}},         // command line
        {"notes.TXT", {"Vim"}},
        {"no such text", {}},
    };
    ProcessRowModel model;
    model.SetRows(System());
    model.SetSort(kNameColumn, true);
    for (const Case& c : cases) {
        model.SetFilter(c.text);
        std::vector<std::string> names;
        for (std::size_t at = 0; at < model.ShownCount(); ++at) names.push_back(model.ShownRow(at).texts[kNameColumn]);
        EXPECT_EQ(names, c.names) << "filter \"" << c.text << "\"";
        EXPECT_EQ(model.MatchCount(), static_cast<int>(c.names.size())) << c.text;
        EXPECT_EQ(model.Filtering(), c.text[0] != '\0');
    }
}

TEST(ProcessRowModel, TheFilterAndSortHoldThroughARefreshAndEndedRowsAreNotCounted) {
    ProcessRowModel model;
    model.SetRows(System());
    model.SetSort(kNameColumn, false);
    model.SetFilter("usr");
    std::vector<ProcessRow> refreshed = System();
    refreshed.push_back(Row(1000, 300, 900, "curl", "ann", "/usr/bin/curl"));
    refreshed[2].change = RowChange::Ended;  // Vim ended since the last refresh
    model.SetRows(refreshed);
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"Vim@0", "make@0", "curl@0", "cron@0", "bash@0"}));
    EXPECT_EQ(model.MatchCount(), 4);
    EXPECT_EQ(model.RunningCount(), 6);
}

TEST(ProcessRowModel, TheTreeShowsEachProcessUnderItsParentWithSiblingsSorted) {
    ProcessRowModel model;
    model.SetRows(System());
    model.SetTree(true);
    model.SetSort(kNameColumn, true);
    EXPECT_EQ(Shown(model),
              (std::vector<std::string>{"init@0", "bash@1", "make@2", "Vim@2", "cron@1", "orphan@0"}));
    // Descending by id: siblings swap, children stay under their parent.
    model.SetSort(kIdColumn, false);
    EXPECT_EQ(Shown(model),
              (std::vector<std::string>{"orphan@0", "init@0", "bash@1", "Vim@2", "make@2", "cron@1"}));
    EXPECT_EQ(model.MaxDepth(), 2);
    const std::size_t vim = PositionOf(model, "Vim");
    EXPECT_EQ(model.ParentAt(vim), PositionOf(model, "bash"));
    EXPECT_EQ(model.ParentAt(PositionOf(model, "init")), ProcessRowModel::kNone);
    EXPECT_EQ(model.ExpanderAt(PositionOf(model, "bash")), ProcessRowModel::Expander::Expanded);
    EXPECT_EQ(model.ExpanderAt(vim), ProcessRowModel::Expander::None);
    // Off again: the flat list in the same sort.
    model.SetTree(false);
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"orphan@0", "Vim@0", "make@0", "bash@0", "cron@0", "init@0"}));
}

TEST(ProcessRowModel, AReusedParentIdIsNeverFollowed) {
    // 300 is now a process that started after the one whose parent had
    // that id: the child stands at the top. Where an ended and a new
    // process share an id, each child goes under the one that started
    // before it did.
    std::vector<ProcessRow> rows = {
        Row(1, 0, 100, "init"),
        Row(300, 1, 700, "newcomer"),
        Row(412, 300, 410, "child of the old 300"),
        Row(50, 0, 10, "old"),
        Row(60, 50, 20, "ended parent"),
        Row(60, 1, 500, "new 60"),
        Row(61, 60, 30, "child of ended"),
        Row(62, 60, 600, "child of new"),
        // Equal starts that name each other: shown, at the top.
        Row(70, 71, 900, "loop a"),
        Row(71, 70, 900, "loop b"),
    };
    rows[4].change = RowChange::Ended;
    ProcessRowModel model;
    model.SetRows(rows);
    model.SetTree(true);
    model.SetSort(kNameColumn, true);
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"child of the old 300@0", "init@0", "new 60@1", "child of new@2",
                                                       "newcomer@1", "loop b@0", "loop a@1", "old@0", "ended parent@1",
                                                       "child of ended@2"}));
}

TEST(ProcessRowModel, CollapsedProcessesHideTheirDescendantsAndStayCollapsedThroughARefresh) {
    ProcessRowModel model;
    model.SetRows(System());
    model.SetTree(true);
    model.SetSort(kNameColumn, true);
    EXPECT_FALSE(model.SetExpanded(PositionOf(model, "Vim"), false));  // no children
    EXPECT_FALSE(model.SetExpanded(PositionOf(model, "bash"), true));  // open already
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "bash"), false));
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1", "cron@1", "orphan@0"}));
    EXPECT_EQ(model.ExpanderAt(PositionOf(model, "bash")), ProcessRowModel::Expander::Collapsed);
    model.SetRows(System());
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1", "cron@1", "orphan@0"}));
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "init"), false));
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "orphan@0"}));
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "init"), true));
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1", "cron@1", "orphan@0"}));
    // A process hidden under closed ones (bash still is) is shown by
    // opening them all.
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "init"), false));
    EXPECT_TRUE(model.RevealRow(2));  // Vim
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1", "make@2", "Vim@2", "cron@1", "orphan@0"}));
    EXPECT_FALSE(model.RevealRow(2));
    // Collapsing is remembered by the process: a new one with bash's id is
    // not collapsed.
    std::vector<ProcessRow> restarted = System();
    restarted[1].startTime += 1000;
    model.SetRows(restarted);
    EXPECT_EQ(model.ExpanderAt(PositionOf(model, "bash")), ProcessRowModel::Expander::Expanded);
}

TEST(ProcessRowModel, AFilteredTreeShowsEachMatchWithItsAncestorsAndOpensThem) {
    ProcessRowModel model;
    model.SetRows(System());
    model.SetTree(true);
    model.SetSort(kNameColumn, true);
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "bash"), false));
    model.SetFilter("vim");
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1", "Vim@2"}));
    EXPECT_EQ(model.MatchCount(), 1);
    // The user may close it again; a refresh keeps that.
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "bash"), false));
    model.SetRows(System());
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1"}));
    // A match above another shows its own matching children only.
    model.SetFilter("ann");
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "bash@1", "make@2", "Vim@2"}));
    // The filter set while flat opens the matches' ancestors once the tree is on.
    model.SetTree(false);
    model.SetFilter("");
    model.SetTree(true);
    ASSERT_TRUE(model.SetExpanded(PositionOf(model, "init"), false));
    model.SetTree(false);
    model.SetFilter("cron");
    model.SetTree(true);
    EXPECT_EQ(Shown(model), (std::vector<std::string>{"init@0", "cron@1"}));
}

}  // namespace
}  // namespace qr
