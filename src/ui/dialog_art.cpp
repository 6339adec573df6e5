#include "ui/dialog_art.h"

#include <wx/dcmemory.h>
#include <wx/log.h>

#include "ui/art.h"

namespace qr {

namespace {

const wxSize kButtonImageSize(16, 16);
const wxSize kWarningSize(24, 24);

// Square images of our art folder; a broken file is no error, only a stand-in.
wxBitmapBundle FromArt(const char* file, const wxSize& size) {
    wxLogNull quiet;
    return ArtBundle(file, size.x);
}

// A drawn stand-in: a filled shape in the given colour.
wxBitmapBundle Drawn(const wxSize& size, const wxColour& colour, bool triangle) {
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(*wxBLACK_PEN);
        if (triangle) {
            const wxPoint points[] = {{size.x / 2, 1}, {size.x - 2, size.y - 2}, {1, size.y - 2}};
            dc.DrawPolygon(3, points);
        } else {
            dc.DrawEllipse(1, 1, size.x - 2, size.y - 2);
        }
    }
    return wxBitmapBundle(bitmap);
}

wxBitmapBundle ArtOrDrawn(const char* file, const wxSize& size, const wxColour& colour, bool triangle) {
    wxBitmapBundle art = FromArt(file, size);
    return art.IsOk() ? art : Drawn(size, colour, triangle);
}

}  // namespace

wxBitmapBundle OkButtonImage() { return ArtOrDrawn("ok.svg", kButtonImageSize, wxColour(0, 160, 0), false); }

wxBitmapBundle CancelButtonImage() {
    return ArtOrDrawn("cancel.svg", kButtonImageSize, wxColour(200, 0, 0), false);
}

wxBitmapBundle SaveButtonImage() {
    return ArtOrDrawn("save_data_set.svg", kButtonImageSize, wxColour(70, 110, 180), false);
}

wxBitmapBundle WarningSignFrame(int frame) {
    constexpr const char* files[4] = {"warning_1.svg", "warning_2.svg", "warning_3.svg", "warning_4.svg"};
    // Stand-ins fade from red to yellow, so the drawn sign still blinks.
    const wxColour colours[4] = {wxColour(255, 0, 0), wxColour(255, 90, 0), wxColour(255, 180, 0),
                                 wxColour(255, 230, 0)};
    const int i = ((frame % 4) + 4) % 4;
    return ArtOrDrawn(files[i], kWarningSize, colours[i], true);
}

}  // namespace qr
