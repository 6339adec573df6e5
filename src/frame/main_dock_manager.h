#pragma once
// The main window's docking area. Its panes keep the heights they were
// given while the window shrinks, so a short window would have the bottom
// pane drawn over the process view: this manager gives the bottom dock
// back to the view first, down to the pane's own minimum, and lets it grow
// again to the height the user chose.

#include <wx/aui/framemanager.h>

namespace qr {

// The bottom dock's height for a docking area of `available` pixels: the
// height wanted (the user's), less what the view needs to keep
// `viewHeight`, never below the dock's own minimum. `sash` is the gap
// between the two.
int FitBottomDockHeight(int available, int viewHeight, int wanted, int dockMinimum, int sash);

class MainDockManager : public wxAuiManager {
public:
    // Fits the bottom dock to the area so that the centre keeps viewHeight
    // where it can; true when it changed (the caller then updates).
    bool FitBottomDock(int viewHeight);
    // The bottom dock's height, 0 when there is none.
    int BottomDockHeight() const;
    // What the bottom dock needs at least: its panes' minimum, caption and
    // border.
    int BottomDockMinimum() const;

private:
    wxAuiDockInfo* BottomDock();
    const wxAuiDockInfo* BottomDock() const;

    // The height the user left the dock at; -1 until it is first laid out.
    int wanted_ = -1;
    // The height this manager last gave it, to tell a drag of the sash.
    int applied_ = -1;
};

}  // namespace qr
