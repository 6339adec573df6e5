#include "ui/screen_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/utils.h>

namespace qr::test {

// ImageMagick's import reads the X server's root window.
void CaptureScreen(const std::string& file) {
    const std::filesystem::path folder = QR_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path image = folder / file;
    std::filesystem::remove(image);
    wxString display;
    ASSERT_TRUE(wxGetEnv("DISPLAY", &display));
    const std::string command =
        "timeout 30 import -display '" + display.utf8_string() + "' -window root '" + image.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_GT(std::filesystem::file_size(image), 10000u);
}

}  // namespace qr::test
