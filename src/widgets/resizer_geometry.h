#pragma once
// Plain rectangles, sizes and anchor flags of the window resizer's layout tree.
// Coordinates are client pixels of the laid-out window; right and bottom are
// exclusive, as in the window system's own rectangles.

namespace qr::resizer {

struct ResizerPoint {
    int x = 0;
    int y = 0;
};

struct ResizerSize {
    int width = 0;
    int height = 0;
    bool operator==(const ResizerSize&) const = default;
};

struct ResizerRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Right and bottom are outside the rectangle.
    bool Contains(ResizerPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // True when the two share at least one pixel; touching edges do not.
    bool Overlaps(const ResizerRect& o) const {
        return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right &&
               top < o.bottom && o.top < bottom;
    }
    ResizerRect UnionWith(const ResizerRect& o) const {
        return {left < o.left ? left : o.left, top < o.top ? top : o.top,
                right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
    }
    bool operator==(const ResizerRect&) const = default;
};

// Which edges of its parent a panel keeps its distance to.
enum Anchor : unsigned {
    ANCHOR_LEFT = 1,
    ANCHOR_TOP = 2,
    ANCHOR_RIGHT = 4,
    ANCHOR_BOTTOM = 8,
    ANCHOR_HORIZONTALLY_CENTERED = 16,
    ANCHOR_VERTICALLY_CENTERED = 32,
    ANCHOR_ALL = 15,  // stretches with the parent both ways
};

// Adds top when no vertical rule is given and left when no horizontal one is,
// so every anchor places the panel both ways (4 becomes 6, 8 becomes 9).
inline unsigned NormaliseAnchor(unsigned anchor) {
    if ((anchor & (ANCHOR_VERTICALLY_CENTERED | ANCHOR_TOP | ANCHOR_BOTTOM)) == 0) {
        anchor |= ANCHOR_TOP;
    }
    if ((anchor & (ANCHOR_HORIZONTALLY_CENTERED | ANCHOR_LEFT | ANCHOR_RIGHT)) == 0) {
        anchor |= ANCHOR_LEFT;
    }
    return anchor;
}

// Orientation of a split container: 1 side by side, 2 one above the other.
inline constexpr int SPLIT_SIDE_BY_SIDE = 1;
inline constexpr int SPLIT_STACKED = 2;

}  // namespace qr::resizer
