#include "ui/screen_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/image.h>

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

wxImage CaptureScreenArea(const wxRect& area) {
    static int counter = 0;
    const std::filesystem::path image = std::filesystem::temp_directory_path() /
                                        ("qr_area_" + std::to_string(wxGetProcessId()) + "_" +
                                         std::to_string(++counter) + ".png");
    wxString display;
    if (!wxGetEnv("DISPLAY", &display)) {
        ADD_FAILURE() << "no DISPLAY";
        return {};
    }
    const std::string geometry = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                                 std::to_string(area.x) + "+" + std::to_string(area.y);
    const std::string command = "timeout 30 import -display '" + display.utf8_string() + "' -window root -crop " +
                                geometry + " +repage '" + image.string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return {};
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(wxString::FromUTF8(image.string()), wxBITMAP_TYPE_PNG);
    std::error_code ignored;
    std::filesystem::remove(image, ignored);
    if (!picture.IsOk()) ADD_FAILURE() << "unreadable " << image.string();
    return picture;
}

}  // namespace qr::test
