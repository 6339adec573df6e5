// The kill command from the view on real helper processes: with and without
// confirmation, several rows, a process gone before the kill, a refresh
// asked for while the confirmation is on screen, and a hundred processes
// killed while the window goes on answering.
#include <algorithm>
#include <filesystem>

#include <wx/process.h>

#include "app/command_ids.h"
#include "process_crowd.h"
#include "ui/process_sort.h"
#include "view_kill_fixture.h"

namespace qr::test {
namespace {

TEST_F(ViewKillTest, ConfirmationCancelKeepsAndOkKillsAStubbornProcess) {
    state_.confirmKills = true;
    HelperProcess stubborn(HelperPath("qr_helper_stubborn"));
    ASSERT_TRUE(stubborn.WaitReady());

    AnswerTerminate(wxID_CANCEL);
    KillRowsOf({&stubborn});
    ASSERT_EQ(asked_, std::vector<std::string>{std::to_string(stubborn.pid())});
    EXPECT_EQ(names_[0], "qr_helper_stubborn" + ExecutableSuffix());
    EXPECT_FALSE(paths_[0].empty());
    Pump();
    EXPECT_FALSE(stubborn.ended());
    EXPECT_TRUE(wxProcess::Exists(static_cast<int>(stubborn.pid())));
    EXPECT_GE(RowOfProcess(List(), stubborn.pid()), 0);  // still listed after the refresh

    AnswerTerminate(wxID_OK);
    KillRowsOf({&stubborn});
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(stubborn.WaitEnded());
    EXPECT_TRUE(output_.Contains("Killed using TerminateProcess Function"));
    EXPECT_EQ(RowOfProcess(List(), stubborn.pid()), -1);
}

TEST_F(ViewKillTest, WithoutConfirmationNoQuestionIsAsked) {
    state_.confirmKills = false;
    HelperProcess stubborn(HelperPath("qr_helper_stubborn"));
    HelperProcess sleeper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(stubborn.WaitReady() && sleeper.WaitReady());
    AnswerTerminate(wxID_CANCEL);  // would keep it, if it were asked
    KillRowsOf({&stubborn, &sleeper});
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(stubborn.WaitEnded());
    EXPECT_TRUE(sleeper.WaitEnded());
}

TEST_F(ViewKillTest, DozensOfRowsAndTheLandingRow) {
    state_.confirmKills = true;
    std::vector<std::unique_ptr<HelperProcess>> helpers;
    std::vector<const HelperProcess*> targets;
    for (int i = 0; i < 30; ++i) {
        helpers.push_back(std::make_unique<HelperProcess>(HelperPath("qr_helper_sleeper")));
        ASSERT_TRUE(helpers.back()->WaitReady());
        targets.push_back(helpers.back().get());
    }
    AnswerTerminate(wxID_CANCEL);
    // Rows are taken from the list as the kill command sees it: other
    // programs on the machine may start or end between two refreshes.
    long lastRow = -1;
    KillRowsOf(targets, &lastRow);
    EXPECT_TRUE(asked_.empty());  // sleepers close when asked
    for (const auto& h : helpers) EXPECT_TRUE(h->WaitEnded()) << h->pid();
    int closed = 0;
    for (const auto& line : output_.lines)
        if (line.text.find("Killed by Sending Message WM_CLOSE") != std::string::npos) ++closed;
    EXPECT_EQ(closed, 30);
    // One refresh after all kills, landing where the last killed process stood.
    int refreshes = 0;
    for (const auto& line : output_.lines)
        if (line.text == "Starting Process Enumeration ...") ++refreshes;
    EXPECT_EQ(refreshes, 1);
    if (lastRow < List().GetItemCount())
        EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{lastRow});
    else
        EXPECT_TRUE(SelectedRowsOf(List()).empty());  // no row stands there any more
    for (const auto& h : helpers) EXPECT_EQ(RowOfProcess(List(), h->pid()), -1);
}

TEST_F(ViewKillTest, AProcessGoneBeforeTheKillIsReportedNotActedOn) {
    state_.confirmKills = true;
    HelperProcess gone(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(gone.WaitReady());
    view_->Refresh(-1);
    const long row = RowOfProcess(List(), gone.pid());
    ASSERT_GE(row, 0);
    gone.KillNow();  // ends between the fill and the kill
    ASSERT_TRUE(gone.ended());
    SelectOnly(List(), {row});
    AnswerTerminate(wxID_OK);
    output_.lines.clear();
    Command(cmd::ID_CTX_KILL);
    ASSERT_TRUE(WaitForKillEnd());
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(output_.Contains("Unable to Kill Process (Id: " + std::to_string(gone.pid()) + ")"));
    EXPECT_EQ(RowOfProcess(List(), gone.pid()), -1);
}

TEST_F(ViewKillTest, ARefreshWhileTheQuestionIsOpenWaitsForTheKill) {
    state_.confirmKills = true;
    HelperProcess stubborn(HelperPath("qr_helper_stubborn"));
    HelperProcess other(HelperPath("qr_helper_stubborn"));
    ASSERT_TRUE(stubborn.WaitReady() && other.WaitReady());
    view_->Refresh(-1);
    int rowsDuringQuestion = -1;
    std::vector<std::string> listedIds;
    answers_.terminate = [&](CConfirmTerminateDlg& dialog) {
        listedIds.push_back(std::string(dialog.IdEdit()->GetValue().utf8_str()));
        auto enumerations = [this] {
            int n = 0;
            for (const auto& line : output_.lines) n += line.text == "Starting Process Enumeration ..." ? 1 : 0;
            return n;
        };
        const int before = enumerations();
        Command(cmd::ID_REFRESH);  // F5 or the ribbon while the dialog is up
        view_->Refresh(-1);
        if (enumerations() == before) rowsDuringQuestion = List().GetItemCount();
        return wxID_OK;
    };
    KillRowsOf({&stubborn, &other});
    EXPECT_GT(rowsDuringQuestion, 0);  // the list was not refilled under the kill
    std::sort(listedIds.begin(), listedIds.end());
    std::vector<std::string> expected{std::to_string(stubborn.pid()), std::to_string(other.pid())};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listedIds, expected);  // each selected process asked about once
    EXPECT_TRUE(stubborn.WaitEnded());
    EXPECT_TRUE(other.WaitEnded());
}

TEST_F(ViewKillTest, AHundredStubbornRowsAreKilledWhileTheWindowGoesOnAnswering) {
    state_.confirmKills = false;
    ProcessCrowd crowd;
    // Sleepers sort before the stubborn ones, so their lines come first.
    ASSERT_TRUE(crowd.Start(HelperPath("qr_helper_sleeper"), 5) &&
                crowd.Start(HelperPath("qr_helper_stubborn"), 100));
    ASSERT_TRUE(crowd.WaitAllReady());
    view_->Refresh(-1);
    std::vector<long> rows;
    for (pid_t pid : crowd.pids()) {
        const long row = RowOfProcess(List(), pid);
        ASSERT_GE(row, 0) << pid;
        rows.push_back(row);
    }
    SelectOnly(List(), rows);
    output_.lines.clear();

    // A timer of the test's own: it ticks only while the event loop runs.
    int ticksDuringKill = 0;
    bool closedLineBeforeTheEnd = false;
    bool killAndRefreshDisabled = true;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!view_->Kill().Running()) return;
        ++ticksDuringKill;
        if (!output_.Contains("Killed using TerminateProcess Function"))
            closedLineBeforeTheEnd |= output_.Contains("Killed by Sending Message WM_CLOSE");
        killAndRefreshDisabled &= !Enabled(cmd::ID_KILL_PROCESS) && !Enabled(cmd::ID_REFRESH);
    });
    ticker.Start(50);
    Command(cmd::ID_KILL_PROCESS);
    EXPECT_TRUE(view_->Kill().Running()) << "the command returns while the grace period runs";
    ASSERT_TRUE(WaitForKillEnd());
    ticker.Stop();

    EXPECT_GE(ticksDuringKill, 5) << "the window answered during the grace period";
    EXPECT_TRUE(closedLineBeforeTheEnd) << "outcome lines appear as they are known";
    EXPECT_TRUE(killAndRefreshDisabled);
    EXPECT_TRUE(crowd.WaitAllEnded());
    int closed = 0, terminated = 0;
    for (const auto& [text, indent] : output_.lines) {
        closed += text.find("Killed by Sending Message WM_CLOSE") != std::string::npos ? 1 : 0;
        terminated += text.find("Killed using TerminateProcess Function") != std::string::npos ? 1 : 0;
        if (text.rfind("Process ", 0) == 0) {
            EXPECT_TRUE(indent) << text;
        }
    }
    EXPECT_EQ(closed, 5);
    EXPECT_EQ(terminated, 100);
    EXPECT_EQ(events_.rows.size(), 105u) << "every outcome is also an event row";
    for (pid_t pid : crowd.pids()) EXPECT_EQ(RowOfProcess(List(), pid), -1) << "refreshed after the kill";
}

}  // namespace
}  // namespace qr::test
