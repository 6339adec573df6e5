// Which processes a tree holds, from the system's list of (id, parent id,
// start): the rules that keep a reused id from being followed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/process_tree.h"

namespace qr {
namespace {

using Links = std::vector<platform::ProcessLink>;

struct TreeCase {
    const char* what;
    Links links;
    std::vector<std::uint32_t> roots;
    std::vector<std::uint32_t> descendants;  // in this order
};

TEST(ProcessTree, DescendantsFollowParentsThatStartedFirst) {
    const std::vector<TreeCase> cases = {
        {"children before grandchildren",
         {{1, 0, 10}, {10, 1, 20}, {11, 10, 30}, {12, 10, 31}, {13, 1, 21}, {14, 13, 40}},
         {10},
         {11, 12}},
        {"two levels, breadth first",
         {{10, 1, 20}, {20, 10, 30}, {21, 10, 31}, {30, 20, 40}, {31, 21, 41}},
         {10},
         {20, 21, 30, 31}},
        {"a process older than its parent id is not its child: the id was reused",
         {{10, 1, 500}, {20, 10, 100}, {21, 10, 600}, {30, 20, 700}},
         {10},
         {21}},
        {"a child started in the same tick as its parent is its child", {{10, 1, 50}, {20, 10, 50}}, {10}, {20}},
        {"a root without a start is not followed", {{10, 1, 0}, {20, 10, 5}}, {10}, {}},
        {"a child without a start is not followed, nor what it started",
         {{10, 1, 5}, {20, 10, 0}, {30, 20, 9}},
         {10},
         {}},
        {"a root that is no longer listed brings nothing", {{20, 10, 5}}, {10}, {}},
        {"a root below another root stays a root, listed once",
         {{10, 1, 5}, {20, 10, 6}, {30, 20, 7}},
         {10, 20},
         {30}},
        {"a process that names itself as its parent (id 0) loops nowhere", {{0, 0, 1}, {4, 0, 2}}, {0}, {4}},
        {"a cycle of parents ends", {{10, 20, 5}, {20, 10, 5}}, {10}, {20}},
    };
    for (const TreeCase& c : cases) EXPECT_EQ(DescendantsOf(c.links, c.roots), c.descendants) << c.what;
}

TEST(ProcessTree, QuestionNamesTheRootAndTheCount) {
    EXPECT_EQ(KillTreeQuestion("make", 4242, 7), "Kill Process Tree of make (Id: 4242): 7 Processes ?");
}

}  // namespace
}  // namespace qr
