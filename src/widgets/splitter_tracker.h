#pragma once
// Follows the pointer over a window's splitter bars: which bar is under the
// pointer, when to hold the mouse, and where a drag puts the bar. The window
// binding carries out the answers (capture, cursor, moving the controls).

#include "widgets/resizer_split.h"

namespace qr::resizer {

enum class PointerAction { Move, LeftDown, LeftUp };

struct TrackerResponse {
    bool captureMouse = false;   // tracking began: hold the mouse
    bool releaseMouse = false;   // tracking ended: let it go, restore the cursor
    int cursorOrientation = 0;   // when tracking began: the bar's orientation
    CSplitContainer* moved = nullptr;  // its controls must follow
};

class SplitterTracker {
public:
    // point: client pixels. overOwnWindow: the window under the point is the
    // laid-out window itself, not one of its controls.
    TrackerResponse OnPointer(CPanel& root, PointerAction action, ResizerPoint point,
                              bool leftDown, bool overOwnWindow);
    // The window lost the mouse some other way; nothing is tracked any more.
    void Reset();

    CSpitterPanel* Tracked() const { return tracked_; }
    int GrabOffset() const { return grabOffset_; }

private:
    void UpdateGrabOffset(ResizerPoint point);

    CSpitterPanel* tracked_ = nullptr;
    int grabOffset_ = 0;  // pixels from the bar's near edge to the pointer
};

// The first bar, depth-first from `start`, whose rectangle holds the point.
CSpitterPanel* FindSplitterAt(CPanel* start, ResizerPoint point);

}  // namespace qr::resizer
