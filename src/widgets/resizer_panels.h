#pragma once
// The panels of the window resizer: rectangles in a tree whose root covers
// the window's client area. Each panel keeps the distances to the parent's
// edges that its anchor names; the tree is laid out from the root down.

#include <memory>
#include <string>
#include <vector>

#include "widgets/resizer_geometry.h"
#include "widgets/resizer_owner.h"

namespace qr::resizer {

// Distances to the parent's edges, recorded when the panel is inserted.
struct EdgeOffsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline constexpr int kDefaultMinSize = 10;
inline constexpr int kDefaultMaxSize = 100000;

class CPanel {
public:
    CPanel() = default;
    explicit CPanel(const ResizerRect& area) : rect(area) {}
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;
    virtual ~CPanel() = default;  // the children go with it

    // Lays out every child by its anchor, then lets the child arrange its own.
    virtual void ArrangeChildren();
    // Takes the child over and records its edge offsets from this panel's
    // current rectangle. On success `child` is left empty; on failure it is
    // left as it was.
    virtual bool InsertChild(std::unique_ptr<CPanel>& child);
    // Hands the child back to the caller; empty when it is not a child here
    // or this panel refuses.
    virtual std::unique_ptr<CPanel> DetachChild(CPanel* child);
    virtual bool ApplyAnchor(unsigned newAnchor);
    virtual bool LimitMinSize(int width, int height);
    virtual bool LimitMaxSize(int width, int height);
    virtual std::string DescribePanel() const;
    virtual std::string PanelTypeName() const { return "CPanel"; }
    virtual ResizerOwner* OwnerWindow() const;

    // InsertChild for a panel of a derived type; returns the inserted panel,
    // or none (and `child` keeps it) on failure.
    template <class T>
    T* Adopt(std::unique_ptr<T>& child) {
        T* raw = child.get();
        std::unique_ptr<CPanel> owned(child.release());
        if (InsertChild(owned)) return raw;
        child.reset(static_cast<T*>(owned.release()));
        return nullptr;
    }

    // Puts a detached child back at its former place with its former
    // offsets, undoing DetachChild.
    void RestoreChild(std::unique_ptr<CPanel>& child, std::size_t index,
                      const EdgeOffsets& offsets);

    CPanel* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<CPanel>>& Children() const { return children_; }

    ResizerRect rect;
    unsigned anchor = ANCHOR_LEFT | ANCHOR_TOP;
    int layoutMode = 0;  // 0: placed by its anchor; no other mode exists
    std::string name;
    EdgeOffsets edgeOffsets;
    ResizerSize minSize{kDefaultMinSize, kDefaultMinSize};
    ResizerSize maxSize{kDefaultMaxSize, kDefaultMaxSize};

protected:
    // Places one child inside this panel's rectangle by the child's anchor.
    void PlaceChild(CPanel& child) const;

private:
    CPanel* parent_ = nullptr;  // not owning
    std::vector<std::unique_ptr<CPanel>> children_;
};

// Covers the whole client area of the attached window.
class CRootPanel : public CPanel {
public:
    CRootPanel() { name = "_root"; }
    std::string PanelTypeName() const override { return "CRootPanel"; }
    ResizerOwner* OwnerWindow() const override { return window; }

    ResizerOwner* window = nullptr;
};

// Stands for one child control of the window, found by its id.
class CUIPanel : public CPanel {
public:
    CUIPanel(const ResizerRect& area, int id);
    std::string PanelTypeName() const override { return "CUIPanel"; }

    int controlId;
    int moveFlag = 0;  // always 0: the control moves in the common batch
};

// A panel the resizer draws itself.
class CVisualPanel : public CPanel {
public:
    using CPanel::CPanel;
    void ArrangeChildren() override;
    std::string PanelTypeName() const override { return "CVisualPanel"; }
    virtual void Paint(ResizerCanvas& canvas) const;

    bool visible = true;
    ResizerRect previousRect;  // where it was drawn at the last layout
};

// The size grip in the window's bottom-right corner.
class CGripperPanel : public CVisualPanel {
public:
    using CVisualPanel::CVisualPanel;
    std::string PanelTypeName() const override { return "CGripperPanel"; }
    void Paint(ResizerCanvas& canvas) const override;
};

// The dotted grip in the middle of a splitter bar.
class CSplitterGripperPanel : public CVisualPanel {
public:
    CSplitterGripperPanel(const ResizerRect& area, int splitOrientation)
        : CVisualPanel(area), orientation(splitOrientation) {}
    std::string PanelTypeName() const override { return "CSplitterGripperPanel"; }
    void Paint(ResizerCanvas& canvas) const override;

    int orientation;
};

// Depth-first search, the panel itself before its children in list order;
// exact, case-sensitive; an empty name finds nothing.
CPanel* FindPanelByName(CPanel* start, const std::string& name);

// Every panel of the subtree whose dynamic type is T, the start panel first,
// then depth-first in list order.
template <class T>
void CollectPanels(CPanel* start, std::vector<T*>& out) {
    if (start == nullptr) return;
    if (auto* hit = dynamic_cast<T*>(start)) out.push_back(hit);
    for (const auto& child : start->Children()) CollectPanels(child.get(), out);
}

}  // namespace qr::resizer
