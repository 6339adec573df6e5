#include "ui/screen_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

namespace qr::test {

// The screen's pixels copied through the window system's own drawing calls.
void CaptureScreen(const std::string& file) {
    const std::filesystem::path folder = QR_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path image = folder / file;
    std::filesystem::remove(image);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    ASSERT_GT(size.GetWidth(), 0);
    wxBitmap picture(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC memory(picture);
        ASSERT_TRUE(memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0));
    }
    ASSERT_TRUE(picture.ConvertToImage().SaveFile(wxString::FromUTF8(image.string()), wxBITMAP_TYPE_PNG))
        << image.string();
    EXPECT_GT(std::filesystem::file_size(image), 10000u);
}

wxImage CaptureScreenArea(const wxRect& area) {
    wxScreenDC screen;
    wxBitmap picture(area.width, area.height, 24);
    {
        wxMemoryDC memory(picture);
        if (!memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y)) {
            ADD_FAILURE() << "the screen could not be read";
            return {};
        }
    }
    return picture.ConvertToImage();
}

}  // namespace qr::test
