#pragma once
// Where the details tabs lie: one row while every label fits at its full
// width, else two rows whose tabs share the control's width. Only when two
// rows are still too narrow are the labels cut (the control then shows the
// full label as a tooltip). Every tab stays inside the control, so each
// can be reached at any size.

namespace qr {

struct TabRowsInput {
    int count = 0;           // number of tabs
    int widestLabel = 0;     // pixels of the widest label in the control's font
    int labelPadding = 0;    // room left and right of a label, together
    int itemWidth = 60;      // the smallest tab
    int itemHeight = 24;
    int availableWidth = 0;  // for the rows of tabs
};

struct TabPlace {
    int x = 0, y = 0, width = 0, height = 0;  // from the rows' top left corner
};

struct TabRows {
    int rows = 1;
    int perRow = 0;
    int tabWidth = 0;
    int tabHeight = 0;
    bool labelsCut = false;  // a label does not fit its tab

    TabPlace Place(int index) const;
    int Height() const { return rows * tabHeight; }
};

TabRows LayOutTabRows(const TabRowsInput& input);

// The next enabled tab from current in direction step (+1 or -1), going
// round at the ends; current itself when no other tab is enabled.
int AdjacentEnabledTab(int current, int step, int count, const bool* enabled);

}  // namespace qr
