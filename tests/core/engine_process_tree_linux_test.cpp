// Kill Process Tree, Suspend and Resume against real processes: a helper
// that starts children and grandchildren, and one that closes on request.
#include <signal.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "app/cmd_line_info.h"
#include "app/handle_command_line.h"
#include "engine/process_tree.h"
#include "engine_real_kill.h"
#include "platform/process_links.h"
#include "platform/process_suspension.h"

namespace qr::test {
namespace {

// The ids of the helper's descendants, from its "tree ..." line.
std::vector<std::uint32_t> TreeIds(const ChildProcess& root) {
    std::istringstream line(root.out.substr(root.out.find("tree") + 4));
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0; line >> id;) ids.push_back(id);
    return ids;
}

// A process that is gone or a zombie no longer runs.
bool Runs(std::uint32_t id) {
    const auto stopped = platform::IsProcessSuspended(id);
    if (!stopped) return false;
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

bool AllEnded(const std::vector<std::uint32_t>& ids) {
    for (int waited = 0; waited < 500; ++waited) {
        if (std::none_of(ids.begin(), ids.end(), Runs)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class ProcessTreeKill : public RealKill {
protected:
    void TearDown() override {
        // Whatever a failed test left running is ended by its id.
        for (std::uint32_t id : descendants)
            if (Runs(id)) ::kill(static_cast<pid_t>(id), SIGKILL);
    }
    // descendantName: the descendants run a copy of the helper of that name.
    std::unique_ptr<ChildProcess> StartTree(const std::string& descendantName = {}) {
        std::vector<std::string> args;
        if (!descendantName.empty()) {
            fs::copy_file(HelperPath("qr_helper_tree"), OwnPath(descendantName));
            args = {"2", OwnPath(descendantName).string()};
        }
        auto root = StartHelper("qr_helper_tree", args);
        descendants = TreeIds(*root);
        EXPECT_EQ(descendants.size(), 6u) << root->out;
        return root;
    }
    std::vector<std::uint32_t> descendants;
};

TEST_F(ProcessTreeKill, TheRootAndEveryDescendantCloseInOneKill) {
    auto root = StartTree();
    ASSERT_TRUE(SnapshotWith(*root));
    const auto links = platform::ReadProcessLinks();
    ASSERT_TRUE(links.ok());
    // Listed by the snapshot or not (the children started before it, but
    // the tree is read at the kill), each is named with the helper's name.
    const std::vector<KillTarget> targets = ProcessTreeTargets(engine, {{Id(*root), 0}}, *links);
    ASSERT_EQ(targets.size(), 7u);
    std::vector<std::uint32_t> ids;
    for (const KillTarget& target : targets) ids.push_back(target.processId);
    EXPECT_EQ(ids.front(), Id(*root));
    for (std::uint32_t id : descendants) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    const auto outcomes = engine.KillProcesses(targets, nullptr);
    ASSERT_EQ(outcomes.size(), 7u);
    for (const KillOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.kind, KillOutcomeKind::Closed) << outcome.processId;
        EXPECT_EQ(outcome.name, Own("qr_helper_tree"));
    }
    EXPECT_TRUE(ExitedWith(root->WaitForExit(), 0));
    EXPECT_TRUE(AllEnded(descendants));
}

TEST_F(ProcessTreeKill, ARootWhoseIdNowNamesAnotherProcessBringsNoDescendants) {
    auto root = StartTree();
    ASSERT_TRUE(SnapshotWith(*root));
    const auto links = platform::ReadProcessLinks();
    ASSERT_TRUE(links.ok());
    // The instance meant is not the one running under the id now.
    const KillTarget stale(Id(*root), engine.table()[engine.FindEntry(Id(*root))].startTime + 1);
    EXPECT_EQ(ProcessTreeTargets(engine, {stale}, *links).size(), 1u);
}

TEST_F(ProcessTreeKill, TheCommandLineKillsEachNamedProcessWithItsTree) {
    auto root = StartTree("qr_helper_tree_part");
    const std::string name = Own("qr_helper_tree");
    const std::string program = "quietreaper";
    const char* argv[] = {program.c_str(), "--tree", name.c_str()};
    CQuietreaperCmdLineInfo info;
    info.ParseCommandLine(3, argv);
    ASSERT_TRUE(info.tree);
    ASSERT_EQ(info.nameCount, 1);
    std::vector<std::string> lines;
    std::vector<std::string> names;
    ASSERT_TRUE(HandleCommandLine(engine, info, [&](const KillOutcome& outcome) {
        lines.push_back(KillOutcomeLine(outcome).value_or(""));
        names.push_back(outcome.name);
    }));
    // The descendants run under another name: only the tree finds them.
    // The root's line comes first.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines.front().find("(Id: " + std::to_string(Id(*root)) + ")"), std::string::npos) << lines.front();
    for (const std::string& line : lines) EXPECT_NE(line.find("Killed by Sending Message WM_CLOSE"), std::string::npos) << line;
    EXPECT_EQ(std::count(names.begin(), names.end(), Own("qr_helper_tree_part")), 6);
    EXPECT_TRUE(AllEnded(descendants));
}

TEST_F(RealKill, SuspendAndResumeStopAndContinueTheProcessMeant) {
    auto child = StartHelper("qr_helper_sleeper");
    ASSERT_TRUE(SnapshotWith(*child));
    const std::uint64_t identity = engine.table()[engine.FindEntry(Id(*child))].startTime;
    EXPECT_FALSE(platform::SuspendProcess(Id(*child), identity + 1).ok()) << "another instance of the id";
    EXPECT_EQ(platform::IsProcessSuspended(Id(*child)), false);

    ASSERT_TRUE(platform::SuspendProcess(Id(*child), identity).ok());
    EXPECT_EQ(platform::IsProcessSuspended(Id(*child)), true);
    engine.TakeSnapshot(true);
    EXPECT_EQ(engine.table()[engine.FindEntry(Id(*child))].suspended, true);

    ASSERT_TRUE(platform::ResumeProcess(Id(*child), identity).ok());
    EXPECT_EQ(platform::IsProcessSuspended(Id(*child)), false);
}

TEST_F(RealKill, ASuspendedProcessIsResumedSoThatItClosesOnTheRequest) {
    // The helper takes the close request only while it runs: stopped, it
    // would sit out the grace period and be terminated.
    auto child = StartHelper("qr_helper_sleeper");
    ASSERT_TRUE(SnapshotWith(*child));
    const std::uint64_t identity = engine.table()[engine.FindEntry(Id(*child))].startTime;
    ASSERT_TRUE(platform::SuspendProcess(Id(*child), identity).ok());
    const KillOutcome outcome = engine.KillOneProcess(Id(*child), nullptr);
    EXPECT_EQ(outcome.kind, KillOutcomeKind::Closed) << KillOutcomeLine(outcome).value_or("");
    EXPECT_TRUE(ExitedWith(child->WaitForExit(), 0));
}

}  // namespace
}  // namespace qr::test
