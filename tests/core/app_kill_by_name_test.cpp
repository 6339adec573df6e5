// The program killing by name from its command line: all processes of a
// name as one batch, a process that starts after a crowd, output into a
// closed pipe, and its own name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "closed_pipe_run.h"
#include "process_crowd.h"
#include "program_run.h"

namespace qr::test {
namespace {

class KillByName : public InstalledProgram {
protected:
    std::string Unique(const std::string& stem) { return stem + "-" + std::to_string(getpid()); }
};

TEST_F(KillByName, AClosedOutputEndsThePrintingButNotTheKillsOrTheEventRows) {
    ProcessCrowd crowd;
    const std::string sleeper = CopyAs("qr_helper_sleeper", Unique("qr-piped"));
    const std::string stubborn = CopyAs("qr_helper_stubborn", Unique("qr-piped-stubborn"));
    ASSERT_TRUE(crowd.Start(sleeper, 4) && crowd.Start(stubborn, 2));
    ASSERT_TRUE(crowd.WaitAllReady());

    const auto status =
        RunIntoClosedPipe(QR_PROGRAM_PATH, {fs::path(sleeper).filename(), fs::path(stubborn).filename()}, env);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(Exited0(status)) << Describe(status);
    EXPECT_TRUE(crowd.WaitAllEnded()) << "every process of both names is killed";

    const auto rows = EventRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), "Velmor Quietreaper EventLog Start");
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_NE(rows[i].find(" Killed by Sending Message WM_CLOSE - Duration: "), std::string::npos) << rows[i];
    for (std::size_t i = 5; i <= 6; ++i)
        EXPECT_NE(rows[i].find(" Killed using TerminateProcess Function - Duration: "), std::string::npos) << rows[i];
    EXPECT_EQ(rows.back(), "Velmor Quietreaper EventLog End");
}

TEST_F(KillByName, AProcessStartedAfterAThousandOthersIsFoundAndKilled) {
    ProcessCrowd fillers;
    ASSERT_TRUE(fillers.Start(CopyAs("qr_helper_sleeper", Unique("qr-filler")), 1100));
    ASSERT_TRUE(fillers.WaitAllReady());
    const std::string late = Unique("qr-late");
    ChildProcess child(CopyAs("qr_helper_stubborn", late), {});
    ASSERT_TRUE(child.WaitForLine("ready"));

    auto run = RunToEnd(QR_PROGRAM_PATH, {late}, env);
    ASSERT_TRUE(Exited0(run->WaitForExit())) << run->err;
    const std::string line = "Process " + late + " \\(Id: " + std::to_string(child.pid()) +
                             "\\) Killed using TerminateProcess Function - Duration: \\d+ msec";
    EXPECT_TRUE(std::regex_match(run->out, std::regex(line + "\n"))) << run->out;
    const auto status = child.WaitForExit();
    EXPECT_TRUE(status && (status->signal != 0));
    EXPECT_EQ(fillers.Running(), 1100u) << "only the named process is killed";
}

TEST_F(KillByName, ItsOwnNameIsReportedAndTheRunEndsNormally) {
    // A copy under a name of this run: other programs of the real name may
    // run on this machine and must not be killed.
    const std::string name = Unique("qr-self");
    const fs::path self = home.path() / "bin" / name;
    fs::create_directories(self.parent_path());
    fs::copy_file(QR_PROGRAM_PATH, self);

    auto run = RunToEnd(self.string(), {name}, env);
    const auto status = run->WaitForExit();
    ASSERT_TRUE(Exited0(status)) << run->err;
    const std::string line = "Unable to Kill Process (Id: " + std::to_string(run->pid()) +
                             ") - Reason: Velmor Quietreaper does not kill its own process";
    EXPECT_EQ(run->out, line + "\n");
    EXPECT_EQ(EventRows(),
              (std::vector<std::string>{"Velmor Quietreaper EventLog Start", line, "Velmor Quietreaper EventLog End"}));
}

}  // namespace
}  // namespace qr::test
