// Denial at start through a scan session, with the real kernel, as root: a
// listed helper in a watched scratch folder never runs and its line names
// the starter, a copy elsewhere is killed at its exec as before, and once
// scanning stops the helper runs. Names are unique to the run; the scratch
// folder is added to the program folders, none of which holds such a name.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/process_engine.h"
#include "engine/scan_session.h"
#include "engine/start_denial.h"
#include "engine/work_queue.h"
#include "exec_attempt.h"
#include "child_process.h"
#include "killing_scan_effects.h"
#include "scratch_folder.h"

namespace qr::test {
namespace {

class StartDenialTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "denial at start needs root";
        if (!owned->roles().processes.openProcessEvents()) GTEST_SKIP() << "no exec events here for the kill at exec";
        scan.frequency = 3600;
        name = "qr-deny-scan-" + std::to_string(getpid());
        fs::create_directories(watched);
        fs::create_directories(elsewhere);
        fs::copy_file(HelperPath("qr_helper_start_probe"), watched / name);
        // The copy elsewhere waits, so that its kill at exec has a process to end.
        fs::copy_file(HelperPath("qr_helper_sleeper"), elsewhere / name);
        scan.AddToScanList(name);
    }
    void TearDown() override {
        session.StopScan();
    }
    template <typename Done>
    bool RunUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) handedOver.RunFor(std::chrono::milliseconds(50));
        return done();
    }
    std::string Mark(const std::string& stem) const { return (folder.path() / stem).string(); }

    ScratchFolder folder;
    fs::path watched = folder.path() / "bin";
    fs::path elsewhere = folder.path() / "elsewhere";
    std::string name;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};
    ScanKillEngine scan;
    WorkQueue handedOver;
    KillingEffects effects{engine};
    ScanSession session{engine, scan, effects, Options()};

private:
    ScanSessionOptions Options() {
        ScanSessionOptions options;
        options.post = [this](std::function<void()> work) { handedOver.Post(std::move(work)); };
        options.denial.emplace(
            StartDenial::Parts{.facts = owned->roles().facts, .files = owned->roles().files, .post = options.post, .extraFolders = {watched.string()}});
        return options;
    }
};

TEST_F(StartDenialTest, AListedProgramIsDeniedItsCopyElsewhereKilledAndAfterTheScanItRuns) {
    session.StartScan();
    ASSERT_TRUE(session.DenialRunning()) << ::testing::PrintToString(effects.lines);

    const std::string path = (watched / name).string();
    const ExecAttempt denied = TryExec(path, {"QR_PROBE_FILE=" + Mark("denied")});
    EXPECT_EQ(denied.execError, EPERM);
    EXPECT_FALSE(fs::exists(Mark("denied")));
    const std::string line = "Process " + name + " Denied at Start (Path: " + path + ") - Started by core_tests (Id: " +
                             std::to_string(denied.pid) + ")";
    ASSERT_TRUE(RunUntil([&] { return effects.HasLineStarting(line); })) << ::testing::PrintToString(effects.lines);
    EXPECT_EQ(session.TotalKilled(), 1) << "a denied start counts as a kill";

    // The copy outside the program folders starts and is killed at its exec.
    ChildProcess copy((elsewhere / name).string(), {});
    ASSERT_TRUE(copy.started());
    ASSERT_TRUE(RunUntil([&] { return effects.Killed(static_cast<std::uint32_t>(copy.pid())); }))
        << ::testing::PrintToString(effects.lines);
    // Killed once, it is marked: its next start is denied.
    ASSERT_TRUE(copy.WaitForExit().has_value());
    EXPECT_EQ(TryExec((elsewhere / name).string()).execError, EPERM);

    session.StopScan();
    const ExecAttempt after = TryExec(path, {"QR_PROBE_FILE=" + Mark("after")});
    EXPECT_EQ(after.execError, 0);
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_TRUE(fs::exists(Mark("after")));
}

// Without the kill at exec, what a pass kills is marked once the pass ends.
TEST_F(StartDenialTest, AProgramAPassKilledIsDeniedItsNextStart) {
    scan.instantScanKill = false;
    ChildProcess copy((elsewhere / name).string(), {});
    ASSERT_TRUE(copy.WaitForLine("ready")) << "runs under its own name before the pass";
    session.StartScan();
    ASSERT_TRUE(session.DenialRunning()) << ::testing::PrintToString(effects.lines);
    const std::string path = (elsewhere / name).string();

    session.RunPass([this](const KillOutcome& outcome) { effects.Record(outcome); });
    EXPECT_TRUE(effects.Killed(static_cast<std::uint32_t>(copy.pid()))) << ::testing::PrintToString(effects.lines);
    ASSERT_TRUE(copy.WaitForExit().has_value());
    EXPECT_EQ(TryExec(path).execError, EPERM);
}

TEST_F(StartDenialTest, WithTheSettingOffOrTheNameRemovedTheProgramRuns) {
    scan.denyAtStart = false;
    session.StartScan();
    EXPECT_FALSE(session.DenialRunning());
    session.StopScan();

    scan.denyAtStart = true;
    scan.AddToScanList("qr-deny-kept-" + std::to_string(getpid()));
    session.StartScan();
    ASSERT_TRUE(session.DenialRunning());
    scan.RemoveFromScanList(name);
    session.ScanListChanged();
    // The kill at exec may end it; it was not denied, so its constructor ran.
    const ExecAttempt attempt = TryExec((watched / name).string(), {"QR_PROBE_FILE=" + Mark("removed")});
    EXPECT_EQ(attempt.execError, 0);
    EXPECT_TRUE(fs::exists(Mark("removed")));
}

}  // namespace
}  // namespace qr::test
