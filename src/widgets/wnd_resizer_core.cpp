#include "widgets/wnd_resizer_core.h"

#include <algorithm>

namespace qr::resizer {

bool CWndResizerCore::Attach(ResizerOwner* owner, ResizerSize clientSize, ResizerSize gripSize) {
    if (owner == nullptr || IsAttached()) return false;
    root_.window = owner;
    root_.rect = {0, 0, clientSize.width, clientSize.height};
    const ResizerRect corner{clientSize.width - gripSize.width,
                             clientSize.height - gripSize.height, clientSize.width,
                             clientSize.height};
    auto grip = std::make_unique<CGripperPanel>(corner);
    grip->name = kResizeGripName;
    grip->visible = false;
    grip->ApplyAnchor(ANCHOR_RIGHT | ANCHOR_BOTTOM);
    root_.Adopt(grip);
    return true;
}

void CWndResizerCore::Detach() {
    tracker_.Reset();
    while (!root_.Children().empty()) root_.DetachChild(root_.Children().back().get());
    root_.window = nullptr;
}

CGripperPanel* CWndResizerCore::ResizeGrip() {
    return dynamic_cast<CGripperPanel*>(FindPanelByName(kResizeGripName));
}

CUIPanel* CWndResizerCore::AddControlPanel(int id, const ResizerRect& area) {
    auto panel = std::make_unique<CUIPanel>(area, id);
    return root_.Adopt(panel);
}

std::unique_ptr<CSplitContainer> CWndResizerCore::JoinWithSplitter(CPanel* first,
                                                                    CPanel* second) {
    return CSplitContainer::Create(first, second);
}

ResizerSize CWndResizerCore::ClampToRootLimits(int width, int height) const {
    width = width < root_.minSize.width ? root_.minSize.width
                                        : std::min(width, root_.maxSize.width);
    height = height < root_.minSize.height ? root_.minSize.height
                                           : std::min(height, root_.maxSize.height);
    return {width, height};
}

ResizerSize CWndResizerCore::LayoutTo(int width, int height, ResizerPoint scroll) {
    const ResizerSize size = ClampToRootLimits(width, height);
    root_.rect = {-scroll.x, -scroll.y, size.width - scroll.x, size.height - scroll.y};
    root_.ArrangeChildren();
    return size;
}

std::vector<CUIPanel*> CWndResizerCore::UIPanelsOf(CPanel* start) {
    std::vector<CUIPanel*> out;
    CollectPanels(start, out);
    return out;
}

std::vector<CVisualPanel*> CWndResizerCore::VisiblePanels() {
    std::vector<CVisualPanel*> all;
    CollectPanels<CVisualPanel>(&root_, all);
    std::erase_if(all, [](const CVisualPanel* p) { return !p->visible; });
    return all;
}

}  // namespace qr::resizer
