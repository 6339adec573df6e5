// The kill engine and the snapshot on this machine's real processes: small
// helper programs that close on request, ignore it, or own an X window.
#include <gtest/gtest.h>

#include <regex>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine_child_process.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// Holds the duration of an outcome line that matches pattern (with one
// "(\d+)" for it); -1 when the line does not match.
int DurationIn(const std::string& line, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_match(line, match, std::regex(pattern))) return -1;
    return std::stoi(match[1].str());
}

class RealKill : public ::testing::Test {
protected:
    // The name a helper runs under here: unique per run, so that tests that
    // kill by name elsewhere never meet these.
    std::string Own(const std::string& helper) { return helper + "-" + std::to_string(getpid()); }
    fs::path OwnPath(const std::string& helper) { return folder.path() / Own(helper); }

    std::unique_ptr<ChildProcess> StartHelper(const std::string& name, const std::vector<std::string>& args = {}) {
        if (!fs::exists(OwnPath(name))) fs::copy_file(HelperPath(name), OwnPath(name));
        auto child = std::make_unique<ChildProcess>(OwnPath(name).string(), args);
        EXPECT_TRUE(child->started());
        EXPECT_TRUE(child->WaitForLine("ready")) << name << " did not start: " << child->err;
        return child;
    }
    // A full snapshot that lists the child; false (the test failed) when it
    // does not.
    bool SnapshotWith(const ChildProcess& child) {
        engine.TakeSnapshot(true);
        if (engine.FindEntry(static_cast<std::uint32_t>(child.pid())) >= 0) return true;
        NotListed();
        return false;
    }
    void NotListed() { ADD_FAILURE() << "the helper is not listed"; }
    std::uint32_t Id(const ChildProcess& child) { return static_cast<std::uint32_t>(child.pid()); }

    // One kill; its line ("" when none is reported).
    std::string KillLine(const ChildProcess& child, KillConfirmation* confirmation = nullptr) {
        return KillOutcomeLine(engine.KillOneProcess(Id(child), confirmation)).value_or("");
    }

    ScratchFolder folder;
    std::unique_ptr<platform::Platform> owned = platform::CreateSystemPlatform();
    platform::Platform& system = *owned;
    ProcessEngine engine{system};
};

TEST_F(RealKill, TheSnapshotListsAHelperWithItsAttributes) {
    auto child = StartHelper("qr_helper_sleeper");
    if (!SnapshotWith(*child)) return;
    const ProcessEntry& entry = engine.table()[engine.FindEntry(Id(*child))];
    EXPECT_EQ(entry.name, Own("qr_helper_sleeper"));
    EXPECT_EQ(entry.path, fs::canonical(OwnPath("qr_helper_sleeper")).string());
    EXPECT_EQ(entry.devicePath, entry.path) << "on Linux the drive conversion is the identity";
    EXPECT_EQ(entry.baseName, Own("qr_helper_sleeper"));
    EXPECT_EQ(entry.extension, "");
    EXPECT_NE(entry.owner, "");
    EXPECT_NE(entry.startTime, 0u);
    EXPECT_GT(entry.memory.workingSetSize, 0u);
    EXPECT_GE(entry.handleCount, 3u);
    EXPECT_NE(entry.creationTime, 0u);
    EXPECT_EQ(engine.FindEntry(0), -1);
}

TEST_F(RealKill, AHelperWhoseExecutableWasDeletedIsListedWithItsPath) {
    const fs::path copy = folder.path() / "qr_deleted.bin";
    fs::copy_file(HelperPath("qr_helper_sleeper"), copy);
    ChildProcess child(copy.string(), {});
    ASSERT_TRUE(child.WaitForLine("ready"));
    fs::remove(copy);
    if (!SnapshotWith(child)) return;
    const ProcessEntry& entry = engine.table()[engine.FindEntry(Id(child))];
    EXPECT_EQ(entry.path, copy.string());
    EXPECT_EQ(entry.name, "qr_deleted.bin");
    EXPECT_EQ(entry.baseName, "qr_deleted");
    EXPECT_EQ(entry.extension, "bin");
}

TEST_F(RealKill, AProcessThatClosesOnRequestIsKilledByTheCloseMessage) {
    auto child = StartHelper("qr_helper_sleeper");
    if (!SnapshotWith(*child)) return;
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    const std::string line = KillLine(*child, &confirmation);  // closing needs no confirmation
    const std::string pattern = "Process " + Own("qr_helper_sleeper") + " \\(Id: " + std::to_string(child->pid()) +
                                "\\) Killed by Sending Message WM_CLOSE - Duration: (\\d+) msec";
    EXPECT_GE(DurationIn(line, pattern), 0) << line;
    EXPECT_TRUE(confirmation.asked.empty());
    auto status = child->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "it ended on its own close request";
}

TEST_F(RealKill, AProcessThatIgnoresTheRequestIsTerminatedAfterTheGracePeriod) {
    auto child = StartHelper("qr_helper_stubborn");
    if (!SnapshotWith(*child)) return;
    const std::string line = KillLine(*child);
    const std::string pattern = "Process " + Own("qr_helper_stubborn") + " \\(Id: " + std::to_string(child->pid()) +
                                "\\) Killed using TerminateProcess Function - Duration: (\\d+) msec";
    EXPECT_GE(DurationIn(line, pattern), kKillGraceMilliseconds) << line;
    auto status = child->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
}

TEST_F(RealKill, ACancelledConfirmationLeavesItRunningAndReportsNothing) {
    auto child = StartHelper("qr_helper_stubborn");
    if (!SnapshotWith(*child)) return;
    ScriptedConfirmation confirmation(ConfirmResult::Cancel);
    const KillOutcome outcome = engine.KillOneProcess(Id(*child), &confirmation);
    EXPECT_EQ(outcome.kind, KillOutcomeKind::Declined);
    ASSERT_EQ(confirmation.asked.size(), 1u);
    EXPECT_EQ(confirmation.asked[0].dialog, "terminate");
    EXPECT_EQ(confirmation.asked[0].name, Own("qr_helper_stubborn"));
    EXPECT_TRUE(child->Running());
}

TEST_F(RealKill, AProcessThatHasEndedCannotBeOpened) {
    auto child = StartHelper("qr_helper_sleeper");
    if (!SnapshotWith(*child)) return;
    kill(child->pid(), SIGTERM);
    ASSERT_TRUE(child->WaitForExit());  // reaped: the id is free
    EXPECT_EQ(KillLine(*child), "Unable to Kill Process (Id: " + std::to_string(child->pid()) +
                                    ") - Reason: " + system.errorText(system.processGoneError()));
}

TEST_F(RealKill, AnUnlistedProcessIsAskedToCloseAndReportedAsNotRetrieved) {
    engine.TakeSnapshot(true);
    auto child = StartHelper("qr_helper_sleeper");
    ASSERT_EQ(engine.FindEntry(Id(*child)), -1);
    EXPECT_EQ(KillLine(*child),
              "Unable to Retrieve Process Data (Id: " + std::to_string(child->pid()) + ") !!! End of Job ... ");
    EXPECT_TRUE(child->WaitForExit()) << "the close request still reached it";
}

TEST_F(RealKill, TwoKillsInARowFindTheProcessGoneTheSecondTime) {
    auto child = StartHelper("qr_helper_stubborn");
    if (!SnapshotWith(*child)) return;
    EXPECT_EQ(engine.KillOneProcess(Id(*child), nullptr).kind, KillOutcomeKind::Terminated);
    ASSERT_TRUE(child->WaitForExit());
    const std::string second = KillLine(*child);
    EXPECT_EQ(second.rfind("Unable to Kill Process (Id: " + std::to_string(child->pid()) + ") - Reason: ", 0), 0u)
        << second;
}

// A private X server for the window cases; DISPLAY points at it while it runs.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        const std::string fdText = std::to_string(fds[1]);
        // The write end must survive into the server: no close-on-exec there.
        fcntl(fds[1], F_SETFD, 0);
        std::vector<std::string> args{"-displayfd", fdText, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
        server_ = std::make_unique<ChildProcess>("/usr/bin/Xvfb", args);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        const char* old = std::getenv("DISPLAY");
        if (old != nullptr) oldDisplay_ = old;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ready_ = true;
    }
    ~XServer() {
        if (oldDisplay_) setenv("DISPLAY", oldDisplay_->c_str(), 1);
        else unsetenv("DISPLAY");
    }
    bool ready() const { return ready_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::optional<std::string> oldDisplay_;
    bool ready_ = false;
};

TEST_F(RealKill, AWindowThatClosesOnTheCloseMessageIsNotTerminated) {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer x;
    ASSERT_TRUE(x.ready());
    auto child = StartHelper("qr_helper_x11_window");
    if (!SnapshotWith(*child)) return;
    const std::string line = KillLine(*child);
    EXPECT_GE(DurationIn(line, ".* Killed by Sending Message WM_CLOSE - Duration: (\\d+) msec"), 0) << line;
    auto status = child->WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "it closed its window itself";
}

TEST_F(RealKill, AWindowThatIgnoresTheCloseMessageIsTerminated) {
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer x;
    ASSERT_TRUE(x.ready());
    auto child = StartHelper("qr_helper_x11_window", {"--ignore-delete"});
    if (!SnapshotWith(*child)) return;
    const std::string line = KillLine(*child);
    EXPECT_GE(DurationIn(line, ".* Killed using TerminateProcess Function - Duration: (\\d+) msec"),
              kKillGraceMilliseconds)
        << line;
    EXPECT_TRUE(child->WaitForText("delete ignored")) << "the close message reached the window";
}

}  // namespace
}  // namespace qr::test
