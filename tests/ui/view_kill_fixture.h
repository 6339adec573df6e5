#pragma once
// The view over real helper processes with the kill question answered by
// the test: rows chosen by process, the kill command run to its end, and
// what the question showed recorded.

#include <algorithm>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "app/command_ids.h"
#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_terminate_dlg.h"
#include "view_test_fixture.h"

namespace qr::test {

class ViewKillTest : public ViewTest {
protected:
    void TearDown() override {
        answers_.terminate = nullptr;
        answers_.critical = nullptr;
        ViewTest::TearDown();
    }
    // Selects the rows of these processes and runs the kill command.
    // lastRow receives the bottom selected row, where the last killed process stood.
    void KillRowsOf(const std::vector<const HelperProcess*>& helpers, long* lastRow = nullptr) {
        view_->Refresh(-1);
        std::vector<long> rows;
        for (const HelperProcess* h : helpers) {
            const long row = RowOfProcess(List(), h->pid());
            ASSERT_GE(row, 0) << h->pid();
            rows.push_back(row);
            if (lastRow != nullptr) *lastRow = std::max(*lastRow, row);
        }
        SelectOnly(List(), rows);
        output_.lines.clear();  // from here on: what the kill command reports
        events_.rows.clear();
        Command(cmd::ID_KILL_PROCESS);
        ASSERT_TRUE(WaitForKillEnd());
    }
    // The ids the terminate question was asked for.
    std::vector<std::string> AnswerTerminate(int answer) {
        asked_.clear();
        answers_.terminate = [this, answer](CConfirmTerminateDlg& dialog) {
            asked_.push_back(std::string(dialog.IdEdit()->GetValue().utf8_str()));
            names_.push_back(std::string(dialog.NameEdit()->GetValue().utf8_str()));
            paths_.push_back(std::string(dialog.PathEdit()->GetValue().utf8_str()));
            return answer;
        };
        return asked_;
    }
    std::vector<std::string> asked_, names_, paths_;
};

}  // namespace qr::test
