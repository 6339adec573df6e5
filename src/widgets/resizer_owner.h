#pragma once
// What the layout tree needs from the window it lays out, and from a drawing
// context, without knowing the toolkit.

#include "widgets/resizer_geometry.h"

namespace qr::resizer {

class ResizerOwner {
public:
    virtual ~ResizerOwner() = default;
    // Marks an area of the client for repainting, without erasing it first.
    virtual void InvalidateRect(const ResizerRect& area) = 0;
};

enum class GripShade { Highlight, Shadow };

class ResizerCanvas {
public:
    virtual ~ResizerCanvas() = default;
    // A filled square of the grip's dotted pattern.
    virtual void DrawGripSquare(const ResizerRect& square, GripShade shade) = 0;
    // The size grip in the window's bottom-right corner.
    virtual void DrawSizeGrip(const ResizerRect& box) = 0;
};

}  // namespace qr::resizer
