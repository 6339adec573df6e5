// Kill Process Tree and Suspend and Resume from the view, on real helper
// processes.
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>

#include <wx/menu.h>
#include <wx/timer.h>

#include "app/command_ids.h"
#include "engine/confirm_kill_tree_dlg.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "screen_capture.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

class ViewFindActTest : public ViewTest {
protected:
    void TearDown() override {
        answers_.other = nullptr;
        ViewTest::TearDown();
    }
    std::size_t LinesWith(const std::string& part) const {
        return static_cast<std::size_t>(std::count_if(output_.lines.begin(), output_.lines.end(),
                                                      [&](const RecordedLine& line) {
                                                          return line.text.find(part) != std::string::npos;
                                                      }));
    }
    std::vector<std::string> questions_;
};

TEST_F(ViewFindActTest, KillProcessTreeAsksOnceAndKillsEveryDescendant) {
    state_.confirmKills = true;
    HelperProcess tree(HelperPath("qr_helper_tree"));
    ASSERT_TRUE(tree.WaitReady());
    answers_.other = [this](wxDialog& dialog) {
        auto* question = dynamic_cast<CConfirmKillTreeDlg*>(&dialog);
        if (question == nullptr) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.GetTitle().utf8_string();
            return static_cast<int>(wxID_CANCEL);
        }
        questions_.push_back(question->Question()->GetLabel().utf8_string());
        if (questions_.size() == 1) {
            // A picture of the question, for a person to look at.
            question->Show();
            Pump();
            CaptureScreen("kill_tree_question.png");
            question->Hide();
        }
        return static_cast<int>(questions_.size() == 1 ? wxID_CANCEL : wxID_OK);
    };
    const std::string question =
        "Kill Process Tree of qr_helper_tree (Id: " + std::to_string(tree.pid()) + "): 7 Processes ?";

    // Cancel keeps the whole tree.
    ASSERT_TRUE(SelectProcess(tree.pid()));
    Command(cmd::ID_CTX_KILL_TREE);
    ASSERT_TRUE(WaitForKillEnd());
    ASSERT_EQ(questions_, std::vector<std::string>{question});
    EXPECT_TRUE(output_.lines.empty());
    EXPECT_FALSE(tree.ended());

    // OK: one kill of all seven, each told in the pane and the event log;
    // no process gets a question of its own.
    ASSERT_TRUE(SelectProcess(tree.pid()));
    Command(cmd::ID_KILL_TREE);
    ASSERT_TRUE(WaitForKillEnd());
    EXPECT_EQ(questions_.size(), 2u);
    EXPECT_EQ(LinesWith("Killed by Sending Message WM_CLOSE"), 7u);
    EXPECT_EQ(events_.rows.size(), 7u);
    EXPECT_TRUE(tree.WaitEnded());
    for (long row = 0; row < List().GetItemCount(); ++row)
        EXPECT_NE(List().GetItemText(row, kNameColumn), "qr_helper_tree") << "a part of the tree is still listed";
}

TEST_F(ViewFindActTest, SuspendMarksTheRowAndResumeClearsIt) {
    HelperProcess sleeper(HelperPath("qr_helper_sleeper"));
    ASSERT_TRUE(sleeper.WaitReady());
    const std::string id = std::to_string(sleeper.pid());
    {
        // The context menu of the row, pictured while it is open; the key
        // that closes it comes through the display, as the user's would.
        ASSERT_TRUE(SelectProcess(sleeper.pid()));
        std::unique_ptr<wxMenu> menu = view_->BuildContextMenu();
        ASSERT_NE(menu, nullptr);
        wxTimer shot;
        shot.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            CaptureScreen("process_context_menu.png");
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        shot.StartOnce(300);
        view_->PopupMenu(menu.get(), wxPoint(60, 120));
    }
    const struct {
        int command;
        const char* line;
        const char* shown;
    } steps[] = {
        {cmd::ID_CTX_SUSPEND, ") Suspended", "qr_helper_sleeper (Suspended)"},
        {cmd::ID_RESUME_PROCESS, ") Resumed", "qr_helper_sleeper"},
        {cmd::ID_SUSPEND_PROCESS, ") Suspended", "qr_helper_sleeper (Suspended)"},
        {cmd::ID_CTX_RESUME, ") Resumed", "qr_helper_sleeper"},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(SelectProcess(sleeper.pid()));
        Command(step.command);
        const std::string line = "Process qr_helper_sleeper (Id: " + id + step.line;
        // Its line comes first; the refresh that shows the mark tells its own.
        ASSERT_FALSE(output_.lines.empty()) << step.line;
        EXPECT_EQ(output_.lines[0].text, line);
        EXPECT_EQ(LinesWith(step.line), 1u);
        EXPECT_EQ(events_.rows, std::vector<std::string>{line});
        const long row = RowOfProcess(List(), sleeper.pid());
        ASSERT_GE(row, 0);
        EXPECT_EQ(List().GetItemText(row, kNameColumn), step.shown);
        if (&step == &steps[0]) {
            List().EnsureVisible(row);
            frame_->Refresh();
            frame_->Update();
            Pump();
            CaptureScreen("process_suspended.png");
        }
    }
    EXPECT_FALSE(sleeper.ended());
}

// The list sorts by what it shows: a suspended process of a name stands
// after the running ones of that name, both ways round.
TEST_F(ViewFindActTest, SuspendedRowsSortByTheNameAsShown) {
    auto* list = new ProcessListCtrl(frame_, wxID_ANY);
    auto row = [](const char* name, std::uint32_t id, bool suspended) {
        ProcessRow made;
        made.texts[kNameColumn] = name;
        made.texts[kIdColumn] = std::to_string(id);
        made.processId = id;
        made.suspended = suspended;
        return made;
    };
    list->SetRows({row("worker", 1, true), row("worker", 2, false), row("worker-b", 3, false),
                   row("worker", 4, true), row("worker", 5, false)});
    for (const bool ascending : {true, false}) {
        list->SortRows(kNameColumn, ascending);
        const auto names = ColumnTexts(*list, kNameColumn);
        ASSERT_EQ(names.size(), 5u);
        for (std::size_t i = 1; i < names.size(); ++i) {
            const int order = CompareColumnTexts(kNameColumn, names[i - 1], names[i]);
            EXPECT_TRUE(ascending ? order <= 0 : order >= 0) << names[i - 1] << " / " << names[i];
        }
    }
    list->Destroy();
}

}  // namespace
}  // namespace qr::test
