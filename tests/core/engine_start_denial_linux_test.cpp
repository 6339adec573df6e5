// Denial at start through the scan clock, with the real kernel, as root: a
// listed helper in a watched scratch folder never runs and its line names
// the starter, a copy elsewhere is killed at its exec as before, and once
// scanning stops the helper runs. Names are unique to the run; the scratch
// folder is added to the program folders, none of which holds such a name.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/instant_scan_kill.h"
#include "engine/process_engine.h"
#include "engine/scan_clock.h"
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
        if (!owned->openProcessEvents()) GTEST_SKIP() << "no exec events here for the kill at exec";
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
        if (scan.scanActive) clock.StopScan();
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
    std::unique_ptr<platform::Platform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{*owned};
    ScanKillEngine scan;
    WorkQueue handedOver;
    KillingEffects effects{engine, scan};
    StartDenial::Post post = [this](std::function<void()> work) { handedOver.Post(std::move(work)); };
    InstantScanKill instant{engine, post};
    StartDenial denial{{.platform = *owned, .post = post, .extraFolders = {watched.string()}}};
    ScanClock clock{scan, effects, &instant, &denial};
};

TEST_F(StartDenialTest, AListedProgramIsDeniedItsCopyElsewhereKilledAndAfterTheScanItRuns) {
    clock.StartScan();
    ASSERT_TRUE(denial.Running()) << ::testing::PrintToString(effects.lines);

    const std::string path = (watched / name).string();
    const ExecAttempt denied = TryExec(path, {"QR_PROBE_FILE=" + Mark("denied")});
    EXPECT_EQ(denied.execError, EPERM);
    EXPECT_FALSE(fs::exists(Mark("denied")));
    const std::string line = "Process " + name + " Denied at Start (Path: " + path + ") - Started by core_tests (Id: " +
                             std::to_string(denied.pid) + ")";
    ASSERT_TRUE(RunUntil([&] { return effects.HasLineStarting(line); })) << ::testing::PrintToString(effects.lines);
    EXPECT_EQ(clock.totalKilled, 1) << "a denied start counts as a kill";

    // The copy outside the program folders starts and is killed at its exec.
    ChildProcess copy((elsewhere / name).string(), {});
    ASSERT_TRUE(copy.started());
    ASSERT_TRUE(RunUntil([&] { return effects.Killed(static_cast<std::uint32_t>(copy.pid())); }))
        << ::testing::PrintToString(effects.lines);
    // Killed once, it is marked: its next start is denied.
    ASSERT_TRUE(copy.WaitForExit().has_value());
    EXPECT_EQ(TryExec((elsewhere / name).string()).execError, EPERM);

    clock.StopScan();
    const ExecAttempt after = TryExec(path, {"QR_PROBE_FILE=" + Mark("after")});
    EXPECT_EQ(after.execError, 0);
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_TRUE(fs::exists(Mark("after")));
}

TEST_F(StartDenialTest, WithTheSettingOffOrTheNameRemovedTheProgramRuns) {
    scan.denyAtStart = false;
    clock.StartScan();
    EXPECT_FALSE(denial.Running());
    clock.StopScan();

    scan.denyAtStart = true;
    scan.AddToScanList("qr-deny-kept-" + std::to_string(getpid()));
    clock.StartScan();
    ASSERT_TRUE(denial.Running());
    scan.RemoveFromScanList(name);
    clock.ScanListChanged();
    // The kill at exec may end it; it was not denied, so its constructor ran.
    const ExecAttempt attempt = TryExec((watched / name).string(), {"QR_PROBE_FILE=" + Mark("removed")});
    EXPECT_EQ(attempt.execError, 0);
    EXPECT_TRUE(fs::exists(Mark("removed")));
}

}  // namespace
}  // namespace qr::test
