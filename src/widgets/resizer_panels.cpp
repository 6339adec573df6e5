#include "widgets/resizer_panels.h"

#include <algorithm>
#include <cstdio>

namespace qr::resizer {

namespace {

// One axis of a child's placement: the parent's extent [parentLow, parentHigh),
// the child's near and far offsets, its current extent and its limits.
struct AxisInput {
    int parentLow;
    int parentHigh;
    int nearOffset;
    int farOffset;
    int extent;
    int minExtent;
    int maxExtent;
};

struct AxisResult {
    int low;
    int high;
};

AxisResult PlaceOnAxis(const AxisInput& in, bool centred, bool nearEdge, bool farEdge) {
    AxisResult r{};
    if (centred) {
        const int w = std::clamp(in.extent, in.minExtent, std::max(in.minExtent, in.maxExtent));
        r.low = in.parentLow + (in.parentHigh - in.parentLow - w) / 2;
        r.high = r.low + w;
    } else if (nearEdge && farEdge) {
        r.low = in.parentLow + in.nearOffset;
        r.high = in.parentHigh - in.farOffset;
        if (r.high - r.low < in.minExtent) {
            r.high = r.low + in.minExtent;
        } else if (r.high - r.low > in.maxExtent) {
            r.high = r.low + in.maxExtent;
        }
    } else if (farEdge) {
        r.high = in.parentHigh - in.farOffset;
        r.low = r.high - in.extent;
        if (in.extent < in.minExtent) r.low = r.high - in.minExtent;
        if (r.high - r.low > in.maxExtent) r.low = r.high - in.maxExtent;
    } else {
        r.low = in.parentLow + in.nearOffset;
        r.high = r.low + in.extent;
        if (in.extent < in.minExtent) r.high = r.low + in.minExtent;
        if (r.high - r.low > in.maxExtent) r.high = r.low + in.maxExtent;
    }
    return r;
}

}  // namespace

void CPanel::PlaceChild(CPanel& child) const {
    const unsigned a = child.anchor;
    const AxisResult h = PlaceOnAxis(
        {rect.left, rect.right, child.edgeOffsets.left, child.edgeOffsets.right,
         child.rect.Width(), child.minSize.width, child.maxSize.width},
        (a & ANCHOR_HORIZONTALLY_CENTERED) != 0, (a & ANCHOR_LEFT) != 0, (a & ANCHOR_RIGHT) != 0);
    const AxisResult v = PlaceOnAxis(
        {rect.top, rect.bottom, child.edgeOffsets.top, child.edgeOffsets.bottom,
         child.rect.Height(), child.minSize.height, child.maxSize.height},
        (a & ANCHOR_VERTICALLY_CENTERED) != 0, (a & ANCHOR_TOP) != 0, (a & ANCHOR_BOTTOM) != 0);
    child.rect = {h.low, v.low, h.high, v.high};
}

void CPanel::ArrangeChildren() {
    for (const auto& child : children_) {
        PlaceChild(*child);
        child->ArrangeChildren();
    }
}

bool CPanel::InsertChild(std::unique_ptr<CPanel>& child) {
    if (!child) return false;
    CPanel& c = *child;
    c.edgeOffsets = {c.rect.left - rect.left, c.rect.top - rect.top, rect.right - c.rect.right,
                     rect.bottom - c.rect.bottom};
    c.parent_ = this;
    children_.push_back(std::move(child));
    return true;
}

std::unique_ptr<CPanel> CPanel::DetachChild(CPanel* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<CPanel> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void CPanel::RestoreChild(std::unique_ptr<CPanel>& child, std::size_t index,
                          const EdgeOffsets& offsets) {
    if (!child) return;
    child->edgeOffsets = offsets;
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

bool CPanel::ApplyAnchor(unsigned newAnchor) {
    anchor = NormaliseAnchor(newAnchor);
    return true;
}

bool CPanel::LimitMinSize(int width, int height) {
    if (width > maxSize.width || height > maxSize.height) return false;
    minSize = {width, height};
    return true;
}

bool CPanel::LimitMaxSize(int width, int height) {
    if (width < minSize.width || height < minSize.height) return false;
    maxSize = {width, height};
    return true;
}

std::string CPanel::DescribePanel() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  "Name(%s), Type(%s), Anchor(%d), Size(w:%d, h:%d), "
                  "Area(l:%d, t:%d, r:%d, b:%d), MinSize(w:%d, h:%d), MaxSize(w:%d, h:%d), "
                  "Parent(%s), ChildrenCount(%d)",
                  name.c_str(), PanelTypeName().c_str(), static_cast<int>(anchor), rect.Width(),
                  rect.Height(), rect.left, rect.top, rect.right, rect.bottom, minSize.width,
                  minSize.height, maxSize.width, maxSize.height,
                  parent_ ? parent_->name.c_str() : "NUL", static_cast<int>(children_.size()));
    return line;
}

ResizerOwner* CPanel::OwnerWindow() const {
    return parent_ ? parent_->OwnerWindow() : nullptr;
}

CUIPanel::CUIPanel(const ResizerRect& area, int id) : CPanel(area), controlId(id) {
    name = std::to_string(id);
}

void CVisualPanel::ArrangeChildren() {
    // Both the old and the new place need repainting: the panel is drawn by
    // the resizer, not by a control that the window system moves.
    if (ResizerOwner* owner = OwnerWindow()) {
        owner->InvalidateRect(previousRect);
        owner->InvalidateRect(rect);
    }
    previousRect = rect;
    CPanel::ArrangeChildren();
}

void CVisualPanel::Paint(ResizerCanvas&) const {}

void CGripperPanel::Paint(ResizerCanvas& canvas) const {
    canvas.DrawSizeGrip(rect);
}

void CSplitterGripperPanel::Paint(ResizerCanvas& canvas) const {
    // Two offset columns (rows) of 2-by-2 squares every 4 pixels: the light
    // one a pixel right and down of the shadow one, so the dots look raised.
    const bool column = orientation == SPLIT_SIDE_BY_SIDE;
    auto drawLine = [&](int x, int y, GripShade shade) {
        while (x + 2 <= rect.right && y + 2 <= rect.bottom) {
            canvas.DrawGripSquare({x, y, x + 2, y + 2}, shade);
            if (column) {
                y += 4;
            } else {
                x += 4;
            }
        }
    };
    drawLine(rect.left + 1, rect.top + 1, GripShade::Highlight);
    drawLine(rect.left, rect.top, GripShade::Shadow);
}

CPanel* FindPanelByName(CPanel* start, const std::string& name) {
    if (start == nullptr || name.empty()) return nullptr;
    if (start->name == name) return start;
    for (const auto& child : start->Children()) {
        if (CPanel* hit = FindPanelByName(child.get(), name)) return hit;
    }
    return nullptr;
}

}  // namespace qr::resizer
