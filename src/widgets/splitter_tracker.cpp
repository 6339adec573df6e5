#include "widgets/splitter_tracker.h"

#include <algorithm>

namespace qr::resizer {

CSpitterPanel* FindSplitterAt(CPanel* start, ResizerPoint point) {
    if (start == nullptr) return nullptr;
    if (auto* bar = dynamic_cast<CSpitterPanel*>(start); bar && bar->rect.Contains(point)) {
        return bar;
    }
    for (const auto& child : start->Children()) {
        if (CSpitterPanel* hit = FindSplitterAt(child.get(), point)) return hit;
    }
    return nullptr;
}

void SplitterTracker::Reset() {
    tracked_ = nullptr;
    grabOffset_ = 0;
}

void SplitterTracker::UpdateGrabOffset(ResizerPoint point) {
    const ResizerRect& bar = tracked_->rect;
    const bool sideBySide = tracked_->orientation == SPLIT_SIDE_BY_SIDE;
    const int low = sideBySide ? bar.left : bar.top;
    const int high = sideBySide ? bar.right : bar.bottom;
    const int at = sideBySide ? point.x : point.y;
    grabOffset_ = std::clamp(at, low, std::max(low, high)) - low;
}

TrackerResponse SplitterTracker::OnPointer(CPanel& root, PointerAction action,
                                           ResizerPoint point, bool leftDown,
                                           bool overOwnWindow) {
    TrackerResponse out;
    if (tracked_ && !leftDown && action != PointerAction::LeftDown &&
        (!tracked_->rect.Contains(point) || !overOwnWindow)) {
        Reset();
        out.releaseMouse = true;
    }
    if (!tracked_ && overOwnWindow) {
        if (CSpitterPanel* bar = FindSplitterAt(&root, point)) {
            tracked_ = bar;
            out.captureMouse = true;
            out.cursorOrientation = bar->orientation;
        }
    }
    if (!tracked_) return out;

    if (action == PointerAction::LeftDown) {
        UpdateGrabOffset(point);
    } else if (action == PointerAction::Move && leftDown) {
        auto* container = dynamic_cast<CSplitContainer*>(tracked_->Parent());
        if (container == nullptr) return out;
        const int at = tracked_->orientation == SPLIT_SIDE_BY_SIDE ? point.x : point.y;
        container->MoveSplitter(at - grabOffset_);
        UpdateGrabOffset(point);
        out.moved = container;
    }
    return out;
}

}  // namespace qr::resizer
