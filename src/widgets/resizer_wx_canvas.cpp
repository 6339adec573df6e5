#include "widgets/resizer_wx_canvas.h"

#include <wx/settings.h>

namespace qr::resizer {

void WxResizerCanvas::DrawGripSquare(const ResizerRect& square, GripShade shade) {
    const wxColour colour = shade == GripShade::Highlight
                                ? *wxWHITE
                                : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc_.SetPen(wxPen(colour));
    dc_.SetBrush(wxBrush(colour));
    dc_.DrawRectangle(square.left, square.top, square.Width(), square.Height());
}

void WxResizerCanvas::DrawSizeGrip(const ResizerRect& box) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col + row < 3; ++col) {
            const int x = box.right - 4 - 4 * col;
            const int y = box.bottom - 4 - 4 * row;
            if (x < box.left || y < box.top) continue;
            DrawGripSquare({x + 1, y + 1, x + 3, y + 3}, GripShade::Highlight);
            DrawGripSquare({x, y, x + 2, y + 2}, GripShade::Shadow);
        }
    }
}

}  // namespace qr::resizer
