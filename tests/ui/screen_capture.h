#pragma once
// Pictures of the test display: the whole of it kept among the test
// artefacts so a person can look at the windows a test showed, and a part
// of it for a test to compare what is on the screen. One form per toolkit
// port, in native/.

#include <string>

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace qr::test {

// Writes the picture as file (PNG) into the artefact folder; a failure fails
// the running test.
void CaptureScreen(const std::string& file);

// The pixels of a rectangle of the screen as shown now; not OK (and a
// failure of the running test) when they cannot be read.
wxImage CaptureScreenArea(const wxRect& area);

// Pixels of two pictures of one size that differ (every pixel when the sizes differ).
inline long CountDifferentPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return static_cast<long>(a.GetWidth()) * a.GetHeight() + 1;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    long differing = 0;
    for (long i = 0, n = static_cast<long>(a.GetWidth()) * a.GetHeight(); i < n; ++i, p += 3, q += 3)
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++differing;
    return differing;
}

}  // namespace qr::test
