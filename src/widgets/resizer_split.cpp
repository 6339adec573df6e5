#include "widgets/resizer_split.h"

namespace qr::resizer {

namespace {

// The split axis of a rectangle: x edges side by side, y edges stacked.
int& Low(ResizerRect& r, int orientation) {
    return orientation == SPLIT_SIDE_BY_SIDE ? r.left : r.top;
}
int& High(ResizerRect& r, int orientation) {
    return orientation == SPLIT_SIDE_BY_SIDE ? r.right : r.bottom;
}
int Extent(const ResizerRect& r, int orientation) {
    return orientation == SPLIT_SIDE_BY_SIDE ? r.Width() : r.Height();
}
int MinExtent(const CPanel& p, int orientation) {
    return orientation == SPLIT_SIDE_BY_SIDE ? p.minSize.width : p.minSize.height;
}

// Takes a panel from its parent, remembering where it stood so that a failed
// join can put it back unchanged.
struct Detached {
    std::unique_ptr<CPanel> panel;
    CPanel* formerParent = nullptr;
    std::size_t formerIndex = 0;
    EdgeOffsets formerOffsets;
};

bool DetachFromParent(CPanel* p, Detached& out) {
    out.formerParent = p->Parent();
    out.formerOffsets = p->edgeOffsets;
    // Only panels of a tree can be joined: a free one has no owner to take
    // it from (the root among them).
    if (out.formerParent == nullptr) return false;
    const auto& siblings = out.formerParent->Children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == p) out.formerIndex = i;
    }
    out.panel = out.formerParent->DetachChild(p);
    return out.panel != nullptr;
}

void PutBack(Detached& d) {
    if (!d.panel) return;
    d.formerParent->RestoreChild(d.panel, d.formerIndex, d.formerOffsets);
}

}  // namespace

CSpitterPanel::CSpitterPanel(const ResizerRect& area, int splitOrientation)
    : CPanel(area), orientation(splitOrientation) {
    const int w = splitOrientation == SPLIT_SIDE_BY_SIDE ? 3 : 12;
    const int h = splitOrientation == SPLIT_SIDE_BY_SIDE ? 12 : 3;
    const int x = area.left + (area.Width() - w) / 2;
    const int y = area.top + (area.Height() - h) / 2;
    auto grip = std::make_unique<CSplitterGripperPanel>(ResizerRect{x, y, x + w, y + h},
                                                        splitOrientation);
    grip->ApplyAnchor(ANCHOR_HORIZONTALLY_CENTERED | ANCHOR_VERTICALLY_CENTERED);
    grip->LimitMinSize(2, 2);
    grip->visible = false;
    gripper = Adopt(grip);
}

CSplitPanel::CSplitPanel(std::unique_ptr<CPanel> wrapped) : CPanel(wrapped->rect) {
    name = std::move(wrapped->name);
    wrapped->name.clear();
    minSize = wrapped->minSize;
    maxSize = wrapped->maxSize;
    wrapped->anchor = ANCHOR_ALL;  // fills its wrapper
    wrappedPanel = wrapped.get();
    // The plain insertion: this panel's own passes children on to the
    // wrapped one. Offsets come out 0, the rectangles being the same.
    std::unique_ptr<CPanel> child(wrapped.release());
    CPanel::InsertChild(child);
}

bool CSplitPanel::InsertChild(std::unique_ptr<CPanel>& child) {
    return wrappedPanel->InsertChild(child);
}

std::unique_ptr<CPanel> CSplitPanel::DetachChild(CPanel* child) {
    return wrappedPanel->DetachChild(child);
}

CSplitContainer::CSplitContainer(const ResizerRect& area, int splitOrientation, int thickness)
    : CPanel(area), orientation(splitOrientation), splitterSize(thickness) {}

std::unique_ptr<CSplitContainer> CSplitContainer::Create(CPanel* first, CPanel* second) {
    if (first == nullptr || second == nullptr || first == second) return nullptr;
    if (dynamic_cast<CSplitPanel*>(first) || dynamic_cast<CSplitPanel*>(second)) return nullptr;
    if (first->rect.Overlaps(second->rect)) return nullptr;
    // A strict gap: the bar must have pixels to grab.
    int orient = 0;
    if (first->rect.right < second->rect.left) {
        orient = SPLIT_SIDE_BY_SIDE;
    } else if (first->rect.bottom < second->rect.top) {
        orient = SPLIT_STACKED;
    } else {
        return nullptr;
    }

    Detached a;
    Detached b;
    if (!DetachFromParent(first, a)) return nullptr;
    if (!DetachFromParent(second, b)) {
        PutBack(a);
        return nullptr;
    }

    const ResizerRect area = first->rect.UnionWith(second->rect);
    ResizerRect bar = area;
    Low(bar, orient) = High(first->rect, orient);
    High(bar, orient) = Low(second->rect, orient);
    std::unique_ptr<CSplitContainer> container(
        new CSplitContainer(area, orient, Extent(bar, orient)));

    auto sideA = std::make_unique<CSplitPanel>(std::move(a.panel));
    auto sideB = std::make_unique<CSplitPanel>(std::move(b.panel));
    if (orient == SPLIT_SIDE_BY_SIDE) {
        sideA->anchor = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM;
        sideB->anchor = ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    } else {
        sideA->anchor = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT;
        sideB->anchor = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    }
    auto bar_panel = std::make_unique<CSpitterPanel>(bar, orient);
    container->panelA = container->Adopt(sideA);
    container->splitter = container->Adopt(bar_panel);
    container->panelB = container->Adopt(sideB);
    container->UpdateSplitRatio();
    return container;
}

bool CSplitContainer::InsertChild(std::unique_ptr<CPanel>& child) {
    if (Children().size() >= 3) return false;
    return CPanel::InsertChild(child);
}

void CSplitContainer::UpdateSplitRatio() {
    const int whole = Extent(rect, orientation);
    // A container without extent keeps its last proportion.
    if (whole > 0) splitRatio = static_cast<double>(Extent(panelA->rect, orientation)) / whole;
}

void CSplitContainer::ArrangeChildren() {
    CPanel::ArrangeChildren();
    if (panelA == nullptr || panelB == nullptr || splitter == nullptr) return;
    const int o = orientation;
    const int minOwn = o == SPLIT_SIDE_BY_SIDE ? minSize.width : minSize.height;
    if (Extent(rect, o) < minOwn) return;

    ResizerRect& a = panelA->rect;
    ResizerRect& b = panelB->rect;
    High(a, o) = static_cast<int>(Extent(rect, o) * splitRatio + Low(a, o));
    if (Extent(a, o) < MinExtent(*panelA, o)) High(a, o) = Low(a, o) + MinExtent(*panelA, o);
    Low(b, o) = High(a, o) + splitterSize;
    if (Extent(b, o) < MinExtent(*panelB, o)) {
        Low(b, o) = High(b, o) - MinExtent(*panelB, o);
        High(a, o) = Low(b, o) - splitterSize;
    }
    ResizerRect bar = rect;
    Low(bar, o) = High(a, o);
    High(bar, o) = Low(b, o);
    splitter->rect = bar;

    panelA->ArrangeChildren();
    panelB->ArrangeChildren();
    splitter->ArrangeChildren();
}

void CSplitContainer::MoveSplitter(int position) {
    if (panelA == nullptr || panelB == nullptr) return;
    High(panelA->rect, orientation) = position;
    Low(panelB->rect, orientation) = position + splitterSize;
    UpdateSplitRatio();
    ArrangeChildren();
    UpdateSplitRatio();
}

}  // namespace qr::resizer
