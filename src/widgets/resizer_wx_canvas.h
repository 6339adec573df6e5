#pragma once
// Draws the resizer's own panels (the size grip and the splitter grip) with
// a wx device context.

#include <wx/dc.h>

#include "widgets/resizer_owner.h"

namespace qr::resizer {

class WxResizerCanvas final : public ResizerCanvas {
public:
    explicit WxResizerCanvas(wxDC& dc) : dc_(dc) {}
    void DrawGripSquare(const ResizerRect& square, GripShade shade) override;
    // A triangle of raised dots in the corner, three on the bottom row.
    void DrawSizeGrip(const ResizerRect& box) override;

private:
    wxDC& dc_;
};

}  // namespace qr::resizer
