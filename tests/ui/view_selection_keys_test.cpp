// The process list's selection as a user meets it: it stays on the same
// process (id and start time) when a refresh or a declined kill moves that
// process to another row, and keys typed on the real keyboard pick rows by
// their first letter and extend from the row they picked.
#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "child_process.h"
#include "engine/confirm_terminate_dlg.h"
#include "named_helpers.h"
#include "view_test_fixture.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Rows whose process name starts with the letter, top to bottom.
std::vector<long> RowsOfLetter(wxListCtrl& list, char letter) {
    std::vector<long> rows;
    const auto names = ColumnTexts(list, kNameColumn);
    for (std::size_t row = 0; row < names.size(); ++row)
        if (!names[row].empty() && std::toupper(static_cast<unsigned char>(names[row][0])) == letter)
            rows.push_back(static_cast<long>(row));
    return rows;
}

TEST_F(ViewTest, SelectionStaysOnTheProcessThroughARefreshAndADeclinedKill) {
    NamedHelpers helpers{"qr_view_keys_"};
    // Started as any other test process, not by the toolkit: its end by the
    // kill is the test's to watch.
    ChildProcess chosen(helpers.Copy("qr_helper_stubborn", "qrkeys-chosen"), {});
    ASSERT_TRUE(chosen.started());
    ASSERT_TRUE(chosen.WaitForLine("ready", 60s));
    view_->Refresh(-1);
    const long row = RowOfProcess(List(), chosen.pid());
    ASSERT_GE(row, 0);
    SelectOnly(List(), {row});

    // Processes that sort above it come: it moves down a few rows. Other
    // processes of the machine come and go too, so what is checked is which
    // process is selected, not by how many rows it moved.
    HelperProcess earlier1(helpers.Copy("qr_helper_sleeper", "aaa-qrkeys-1"));
    HelperProcess earlier2(helpers.Copy("qr_helper_sleeper", "aaa-qrkeys-2"));
    ASSERT_TRUE(earlier1.WaitReady() && earlier2.WaitReady());
    view_->Refresh(-1);
    const long moved = RowOfProcess(List(), chosen.pid());
    ASSERT_GE(moved, 0);
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{moved}) << "after a refresh";

    // It ignores the close request, and the question before ending it by
    // force is declined: the same process stays selected, so a
    // second Kill would ask about it again and not about another one.
    state_.confirmKills = true;
    int asked = 0;
    // The rows above it change once more while it is asked about.
    std::optional<HelperProcess> earlier3;
    const std::string third = helpers.Copy("qr_helper_sleeper", "aaa-qrkeys-3");
    answers_.terminate = [&](CConfirmTerminateDlg&) {
        ++asked;
        earlier3.emplace(third);
        earlier3->WaitReady();
        return wxID_CANCEL;
    };
    Command(cmd::ID_KILL_PROCESS);
    ASSERT_TRUE(WaitForKillEnd());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(chosen.Running());
    const long now = RowOfProcess(List(), chosen.pid());
    EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{now}) << "after the declined kill";

    // A kill that ends it: the row the selection stood at is selected.
    answers_.terminate = [](CConfirmTerminateDlg&) { return wxID_OK; };
    state_.confirmKills = false;
    Command(cmd::ID_KILL_PROCESS);
    ASSERT_TRUE(WaitForKillEnd());
    // Other processes of the machine may have ended meanwhile: a row past
    // the list's end selects nothing.
    const std::vector<long> expected =
        now < List().GetItemCount() ? std::vector<long>{now} : std::vector<long>{};
    EXPECT_EQ(SelectedRowsOf(List()), expected);
    EXPECT_TRUE(chosen.WaitForExit(20s).has_value());
}

// Letters and Shift+Down typed on the keyboard, as the window system
// delivers them to the focused list.
TEST_F(ViewTest, TypedLettersPickRowsAndShiftDownExtendsFromThePickedRow) {
    NamedHelpers helpers{"qr_view_keys_"};
    HelperProcess a(helpers.Copy("qr_helper_sleeper", "qrkeys-a"));
    HelperProcess b(helpers.Copy("qr_helper_sleeper", "qrkeys-b"));
    HelperProcess c(helpers.Copy("qr_helper_sleeper", "qrkeys-c"));
    ASSERT_TRUE(a.WaitReady() && b.WaitReady() && c.WaitReady());
    view_->Refresh(-1);
    const std::vector<long> qRows = RowsOfLetter(List(), 'Q');
    ASSERT_GE(qRows.size(), 3u);
    ASSERT_LT(qRows[2] + 1, List().GetItemCount());

    frame_->Raise();
    List().SetFocus();
    ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == &List() || List().HasFocus(); }, 5s))
        << "the list never took the keyboard focus";
    wxUIActionSimulator keys;
    auto type = [&keys](int key, int modifiers) {
        keys.Char(key, modifiers);
        PumpFor(150ms);
    };
    for (std::size_t i = 0; i < 3; ++i) {
        type('q', wxMOD_NONE);
        EXPECT_EQ(SelectedRowsOf(List()), std::vector<long>{qRows[i]}) << "q pressed " << i + 1 << " times";
    }
    type(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(SelectedRowsOf(List()), (std::vector<long>{qRows[2], qRows[2] + 1}))
        << "Shift+Down extends from the row the letters chose";
}

}  // namespace
}  // namespace qr::test
