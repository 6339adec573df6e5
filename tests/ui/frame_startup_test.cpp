// The windowed start of the real program without a display: it says so and
// ends with a failure status, while the command-line kill still works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/utils.h>

namespace qr::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FrameStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qr_frame_start_" + std::to_string(wxGetProcessId()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::create_directories(folder_ / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Runs the program with no display and a private settings and data folder.
    int RunWithoutDisplay(const std::string& arguments) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                                    (folder_ / "config").string() + "' PROGRAMDATA='" + (folder_ / "data").string() +
                                    "' timeout 60 '" QR_PROGRAM_PATH "' " + arguments + " >'" +
                                    (folder_ / "out.txt").string() + "' 2>'" + (folder_ / "err.txt").string() +
                                    "' </dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path folder_;
};

TEST_F(FrameStartUpTest, WithoutDisplayTheWindowedRunFailsWithAMessage) {
    ASSERT_EQ(RunWithoutDisplay("--install"), 0) << ReadFile(folder_ / "err.txt");
    const int status = RunWithoutDisplay("");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 124) << "the program waited instead of ending";
    EXPECT_NE(ReadFile(folder_ / "err.txt").find("no display"), std::string::npos) << ReadFile(folder_ / "err.txt");

    // Names on the command line still run without any window.
    EXPECT_EQ(RunWithoutDisplay("qr_no_such_process_name"), 0) << ReadFile(folder_ / "err.txt");
}

}  // namespace
}  // namespace qr::test
