#pragma once
// The toolkit-free half of the window resizer: the panel tree of one window,
// its layout to a client size and the splitter tracking. The window binding
// (widgets/wnd_resizer.h) feeds it sizes and pointer events and moves the
// controls to the rectangles it computes.

#include <memory>
#include <string>
#include <vector>

#include "widgets/resizer_split.h"
#include "widgets/splitter_tracker.h"

namespace qr::resizer {

inline constexpr const char* kResizeGripName = "_resizeGrip";

class CWndResizerCore {
public:
    CWndResizerCore() = default;
    CWndResizerCore(const CWndResizerCore&) = delete;
    CWndResizerCore& operator=(const CWndResizerCore&) = delete;

    // Starts the tree of a window whose design client size is `clientSize`
    // and adds the hidden size grip of `gripSize` in its bottom-right corner.
    // Fails when a window is already attached.
    bool Attach(ResizerOwner* owner, ResizerSize clientSize, ResizerSize gripSize);
    // Forgets the window and destroys every panel under the root.
    void Detach();
    bool IsAttached() const { return root_.window != nullptr; }

    CRootPanel& Root() { return root_; }
    CGripperPanel* ResizeGrip();
    CPanel* FindPanelByName(const std::string& name) { return resizer::FindPanelByName(&root_, name); }

    // A new panel for control `id` at `area`, inserted into the root.
    CUIPanel* AddControlPanel(int id, const ResizerRect& area);
    std::unique_ptr<CSplitContainer> JoinWithSplitter(CPanel* first, CPanel* second);

    // The client size limited by the root's minimum and maximum sizes.
    ResizerSize ClampToRootLimits(int width, int height) const;
    // Lays the tree out for a client of width by height (clamped to the
    // root's limits), scrolled by `scroll` pixels. Returns the size used.
    ResizerSize LayoutTo(int width, int height, ResizerPoint scroll = {});

    // Every control panel of the subtree, the panel itself first.
    static std::vector<CUIPanel*> UIPanelsOf(CPanel* start);
    // Every visual panel that is shown, depth-first from the root.
    std::vector<CVisualPanel*> VisiblePanels();

    SplitterTracker& Tracker() { return tracker_; }

private:
    CRootPanel root_;
    SplitterTracker tracker_;
};

}  // namespace qr::resizer
