#pragma once
// Two panels side by side (or one above the other) with a draggable bar
// between them that shares the container's extent in a remembered proportion.

#include <memory>

#include "widgets/resizer_panels.h"

namespace qr::resizer {

// The bar between the two sides; its only child is the dotted grip.
class CSpitterPanel : public CPanel {
public:
    CSpitterPanel(const ResizerRect& area, int splitOrientation);
    std::string PanelTypeName() const override { return "CSpitterPanel"; }

    CSplitterGripperPanel* gripper;  // owned as the only child
    int orientation;
};

// One side of a split container, wrapping the panel that was joined.
class CSplitPanel : public CPanel {
public:
    explicit CSplitPanel(std::unique_ptr<CPanel> wrapped);
    bool InsertChild(std::unique_ptr<CPanel>& child) override;
    std::unique_ptr<CPanel> DetachChild(CPanel* child) override;
    // A side is placed by its container; its anchor is not the caller's.
    bool ApplyAnchor(unsigned) override { return false; }
    std::string PanelTypeName() const override { return "CSplitPanel"; }

    CPanel* wrappedPanel;  // owned as the only child
};

class CSplitContainer : public CPanel {
public:
    // Joins two panels that lie one before the other with a gap between
    // them; none when they overlap, are not in order, already are split
    // sides, or a parent refuses to let them go. On failure both panels stay
    // where they were.
    static std::unique_ptr<CSplitContainer> Create(CPanel* first, CPanel* second);

    void ArrangeChildren() override;
    bool InsertChild(std::unique_ptr<CPanel>& child) override;
    std::unique_ptr<CPanel> DetachChild(CPanel*) override { return nullptr; }
    std::string PanelTypeName() const override { return "CSplitContainer"; }

    // Puts the bar at `position` (x for side by side, y for stacked; client
    // pixels), keeping each side at least its minimum extent.
    void MoveSplitter(int position);

    int orientation = SPLIT_SIDE_BY_SIDE;
    int isSplitterFixed = 0;  // always 0: the bar can always be dragged
    int fixedPanel = 0;       // always 0: both sides share by proportion
    double splitRatio = 0.0;  // first side's extent / container's extent
    int splitterSize = 0;     // the bar's thickness in pixels
    CSplitPanel* panelA = nullptr;
    CSplitPanel* panelB = nullptr;
    CSpitterPanel* splitter = nullptr;

private:
    CSplitContainer(const ResizerRect& area, int splitOrientation, int thickness);
    void UpdateSplitRatio();
};

}  // namespace qr::resizer
