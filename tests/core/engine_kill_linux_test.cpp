// The kill engine and the snapshot on Linux processes: a helper's
// attributes as /proc gives them, a deleted executable, an ended and reaped
// process, and helpers that own an X window.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "engine_real_kill.h"

namespace qr::test {
namespace {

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
    EXPECT_TRUE(entry.creationTime.has_value());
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

TEST_F(RealKill, AProcessThatHasEndedCannotBeOpened) {
    auto child = StartHelper("qr_helper_sleeper");
    if (!SnapshotWith(*child)) return;
    kill(static_cast<pid_t>(child->pid()), SIGTERM);
    ASSERT_TRUE(child->WaitForExit());  // reaped: the id is free
    EXPECT_EQ(KillLine(*child), "Unable to Kill Process (Id: " + std::to_string(child->pid()) +
                                    ") - Reason: " + system.facts.errorText(ESRCH));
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
    EXPECT_TRUE(ExitedWith(status, 0)) << "it closed its window itself";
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
