#pragma once
// A picture at its natural size in the top-left corner, on the dialog's
// face colour.

#include <wx/bmpbndl.h>
#include <wx/window.h>

namespace qr {

class CPictureBox : public wxWindow {
public:
    CPictureBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style = 0);

    // An empty bundle (a missing picture) leaves the box showing the face colour.
    void LoadPicture(const wxBitmapBundle& picture);
    bool HasPicture() const { return picture_.IsOk(); }

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmapBundle picture_;
};

}  // namespace qr
