// The kill command from the view on a program whose file name only Linux
// has: a name of bytes that are no UTF-8 text.
#include <filesystem>

#include <wx/process.h>

#include "ui/process_sort.h"
#include "view_kill_fixture.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;

// Linux file names are bytes: a program whose name is not UTF-8 is still
// shown (byte for byte as Latin-1) in the list and in the question, and killed.
TEST_F(ViewKillTest, AProgramNameThatIsNotUtf8IsShownAndKilled) {
    state_.confirmKills = true;
    const fs::path folder = fs::temp_directory_path() / ("qr_latin1_" + std::to_string(wxGetProcessId()));
    fs::create_directories(folder);
    const std::string name = "qr_stubborn_\xE9";  // "é" in Latin-1, no UTF-8 text
    fs::copy_file(HelperPath("qr_helper_stubborn"), folder / name, fs::copy_options::overwrite_existing);
    {
        // The toolkit starts programs from texts, so the shell names the file.
        HelperProcess stubborn(std::vector<std::string>{
            "/bin/sh", "-c", "exec \"$0/$(printf 'qr_stubborn_\\351')\"", folder.string()});
        ASSERT_TRUE(stubborn.WaitReady());
        view_->Refresh(-1);
        const long row = RowOfProcess(List(), stubborn.pid());
        ASSERT_GE(row, 0);
        const wxString shown = wxString(name.data(), wxConvISO8859_1, name.size());
        EXPECT_EQ(List().GetItemText(row, kNameColumn), shown);

        AnswerTerminate(wxID_OK);
        KillRowsOf({&stubborn});
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(wxString::FromUTF8(names_[0]), shown);
        EXPECT_TRUE(stubborn.WaitEnded());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace qr::test
