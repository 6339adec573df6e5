#include "widgets/picture_box.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace qr {

CPictureBox::CPictureBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxWindow(parent, id, position, size, style | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPictureBox::OnPaint, this);
}

void CPictureBox::LoadPicture(const wxBitmapBundle& picture) {
    picture_ = picture;
    Refresh();
}

void CPictureBox::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (picture_.IsOk()) dc.DrawBitmap(picture_.GetBitmapFor(this), 0, 0, true);
}

}  // namespace qr
