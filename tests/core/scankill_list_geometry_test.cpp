// The multi-line list's geometry without a window: wrapping, row heights
// and their cache, which scroll bars a client needs, hit testing, bringing a
// pressed row into view and the scroll actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scankill/multiline_list_geometry.h"

namespace qr {
namespace {

// Every character 6 pixels wide, lines `lineHeight` pixels high.
class FixedMeasurer : public CellMeasurer {
public:
    explicit FixedMeasurer(int lineHeight = 10) : lineHeight_(lineHeight) {}
    int TextWidth(std::string_view text) const override { return 6 * static_cast<int>(text.size()); }
    int LineHeight() const override { return lineHeight_; }

private:
    int lineHeight_;
};

using Lines = std::vector<std::string>;

TEST(MultilineListWrap, BreaksAtLineBreaksAndAtBlanksBeforeWordsThatDoNotFit) {
    struct Case {
        const char* text;
        int width;  // pixels: 6 per character
        Lines lines;
    };
    const Case cases[] = {
        {"a.exe", 96, {"a.exe"}},
        {"a.exe\nb.exe\nc.exe", 96, {"a.exe", "b.exe", "c.exe"}},
        {"one two three", 60, {"one two", "three"}},        // "one two" is 42 px, "one two three" 78
        {"one two three", 42, {"one two", "three"}},        // exactly as wide as the box
        {"one two three", 41, {"one", "two", "three"}},
        {"averyveryverylongword x", 30, {"averyveryverylongword", "x"}},  // a word is never split
        {"one  two", 600, {"one  two"}},                    // blanks inside a line are kept
        {"one   two", 24, {"one", "two"}},                  // and dropped at the break
        {"first\n\nthird", 96, {"first", "", "third"}},     // an empty line is a line
        {"", 96, {""}},
        {" ", 96, {" "}},
        {"wrap me please\nb", 36, {"wrap", "me", "please", "b"}},
    };
    const FixedMeasurer measurer;
    for (const Case& c : cases)
        EXPECT_EQ(WrapCellText(c.text, c.width, measurer), c.lines) << '"' << c.text << "\" in " << c.width;
}

TEST(MultilineListContents, UnsetCellsAndHeadingsReadAsOneBlankAndResizeDropsWhatFallsOutside) {
    MultilineListGeometry list;
    EXPECT_TRUE(list.Resize(3, 3));
    EXPECT_FALSE(list.Resize(3, 3));
    EXPECT_EQ(list.GetCell(1, 1), " ");
    EXPECT_EQ(list.Column(2), (ListColumn{100, " "}));

    EXPECT_TRUE(list.SetHeading(2, "Name"));
    EXPECT_EQ(list.Column(2), (ListColumn{100, "Name"}));
    EXPECT_TRUE(list.SetWidth(2, 250));
    EXPECT_EQ(list.Column(2), (ListColumn{250, "Name"}));  // the width keeps the heading
    EXPECT_FALSE(list.SetWidth(2, 250));
    EXPECT_FALSE(list.SetHeading(2, "Name"));
    // Setting a column's default values still defines it.
    EXPECT_TRUE(list.SetHeading(1, " "));
    EXPECT_FALSE(list.SetHeading(1, " "));

    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) list.SetCell(column, row, std::to_string(column) + std::to_string(row));
    EXPECT_FALSE(list.SetCell(1, 1, "11"));
    list.SelectRow(2);

    EXPECT_TRUE(list.Resize(2, 2));
    EXPECT_EQ(list.GetCell(1, 1), "11");
    EXPECT_EQ(list.GetCell(2, 0), " ");
    EXPECT_EQ(list.GetCell(0, 2), " ");
    EXPECT_EQ(list.SelectedRow(), 2);  // Resize leaves the selection alone
    // Growing again brings back neither the cells nor the dropped column's definition.
    EXPECT_TRUE(list.Resize(3, 3));
    EXPECT_EQ(list.GetCell(2, 2), " ");
    EXPECT_EQ(list.Column(2), (ListColumn{100, " "}));
}

// Heights are cached: a measurer with other line heights shows which rows
// were measured again after a change.
TEST(MultilineListRows, AreAsTallAsTheirTallestCellAndOnlyChangedRowsAreMeasuredAgain) {
    MultilineListGeometry list;
    list.Resize(3, 3);
    list.SetCell(0, 0, "Games");
    list.SetCell(2, 0, "a.exe\nb.exe\nc.exe");
    list.SetCell(0, 1, "one two three four");  // wraps to two lines in 96 pixels
    list.SetCell(1, 2, "x");
    list.MeasureRows(FixedMeasurer(10));
    EXPECT_EQ(list.RowHeight(0), 35);  // three lines + 5
    EXPECT_EQ(list.RowHeight(1), 25);
    EXPECT_EQ(list.RowHeight(2), 15);
    EXPECT_EQ(list.ContentHeight(), 75);
    EXPECT_EQ(list.RowTop(2), 60);

    list.SetCell(1, 2, "y");
    list.MeasureRows(FixedMeasurer(20));
    EXPECT_EQ(list.RowHeight(0), 35);
    EXPECT_EQ(list.RowHeight(1), 25);
    EXPECT_EQ(list.RowHeight(2), 25);

    // A divider being dragged changes no height until the drag ends.
    list.TrackWidth(0, 60);
    list.MeasureRows(FixedMeasurer(20));
    EXPECT_EQ(list.RowHeight(1), 25);
    list.FinishWidthDrag(0, 60);
    list.MeasureRows(FixedMeasurer(10));
    EXPECT_EQ(list.RowHeight(0), 35);
    EXPECT_EQ(list.RowHeight(1), 35);  // "one two", "three", "four" in 56 pixels
    EXPECT_EQ(list.RowHeight(2), 15);

    // A new width measures every row again.
    list.SetWidth(0, 150);
    list.MeasureRows(FixedMeasurer(20));
    EXPECT_EQ(list.RowHeight(0), 65);
    EXPECT_EQ(list.RowHeight(1), 25);
    EXPECT_EQ(list.RowHeight(2), 25);

    // Fewer columns measure every row again; fewer rows only drop heights.
    list.Resize(2, 3);
    list.MeasureRows(FixedMeasurer(10));
    EXPECT_EQ(list.RowHeight(0), 15);
    list.Resize(2, 1);
    list.MeasureRows(FixedMeasurer(20));
    EXPECT_EQ(list.RowHeight(0), 15);
    EXPECT_EQ(list.RowHeight(1), 0);
    EXPECT_EQ(list.ContentHeight(), 15);
}

// A list of `rows` rows of one line each (15 pixels) and `columns` columns of
// 100 pixels, measured.
MultilineListGeometry Filled(int columns, int rows) {
    MultilineListGeometry list;
    list.Resize(columns, rows);
    list.MeasureRows(FixedMeasurer(10));
    return list;
}

const ListPartSizes kParts{20, 16, 16};  // header 20 high, bars 16 thick

TEST(MultilineListLayout, ShowsABarOnlyWhereTheContentDoesNotFit) {
    struct Case {
        int columns, rows;
        int clientWidth, clientHeight;
        bool vertical, horizontal;
        ListRect dataArea;
    };
    const Case cases[] = {
        {4, 10, 400, 170, false, false, {0, 20, 400, 170}},  // 150 rows in 150 pixels fit exactly
        {3, 11, 400, 170, true, false, {0, 20, 384, 170}},
        {5, 10, 500, 170, false, false, {0, 20, 500, 170}},
        {5, 8, 499, 170, false, true, {0, 20, 499, 154}},
        // The horizontal bar takes the last row's room, so the vertical one is needed too.
        {4, 10, 399, 170, true, true, {0, 20, 383, 154}},
        // The vertical bar takes the last column's room.
        {4, 11, 410, 170, true, true, {0, 20, 394, 154}},
        {0, 0, 100, 50, false, false, {0, 20, 100, 50}},
    };
    for (const Case& c : cases) {
        const MultilineListGeometry list = Filled(c.columns, c.rows);
        const ListLayout layout = list.LayOut({0, 0, c.clientWidth, c.clientHeight}, kParts);
        const std::string label = std::to_string(c.columns) + " columns, " + std::to_string(c.rows) + " rows in " +
                                  std::to_string(c.clientWidth) + " by " + std::to_string(c.clientHeight);
        EXPECT_EQ(layout.verticalBarShown, c.vertical) << label;
        EXPECT_EQ(layout.horizontalBarShown, c.horizontal) << label;
        EXPECT_EQ(layout.dataArea, c.dataArea) << label;
        EXPECT_EQ(layout.header, (ListRect{0, 0, c.clientWidth, 20})) << label;
        EXPECT_EQ(layout.verticalBar, (ListRect{c.clientWidth - 16, 20, c.clientWidth, c.clientHeight})) << label;
        EXPECT_EQ(layout.horizontalBar.right, c.dataArea.right) << label;
    }
}

TEST(MultilineListLayout, TheHeaderFollowsTheHorizontalOffsetWithItsRightEdgeInPlace) {
    MultilineListGeometry list = Filled(6, 2);
    const ListRect client{0, 0, 300, 100};
    ListLayout layout = list.LayOut(client, kParts);
    list.ScrollHorizontally(ListScroll::Thumb, layout.dataArea, 120);
    EXPECT_EQ(list.HorizontalOffset(), 120);
    EXPECT_EQ(list.LayOut(client, kParts).header, (ListRect{-120, 0, 300, 20}));
}

// Rows of 15, 35 and 25 pixels under a 20-pixel header.
MultilineListGeometry ThreeRows() {
    MultilineListGeometry list;
    list.Resize(2, 3);
    list.SetCell(0, 1, "a\nb\nc");
    list.SetCell(1, 2, "d\ne");
    list.MeasureRows(FixedMeasurer(10));
    return list;
}

TEST(MultilineListHits, GiveTheRowUnderThePointOrNone) {
    struct Case {
        int thumb;  // vertical offset
        ListPoint point;
        int row;
    };
    const ListRect dataArea{0, 20, 200, 60};
    const Case cases[] = {
        {0, {5, 20}, 0},   {0, {5, 34}, 0},  {0, {5, 35}, 1},   {0, {199, 59}, 1},
        {0, {5, 10}, -1},  // on the header
        {0, {200, 30}, -1},  // right of the data area
        {20, {5, 20}, 1},  {20, {5, 49}, 1}, {20, {5, 50}, 2},  // 15 + 35 = 50 is row 2's top in content
        {35, {5, 59}, 2},
    };
    for (const Case& c : cases) {
        MultilineListGeometry list = ThreeRows();
        list.ScrollVertically(ListScroll::Thumb, {0, 20, 200, 50}, c.thumb);  // a 30-pixel view allows offset 45
        EXPECT_EQ(list.VerticalOffset(), c.thumb);
        EXPECT_EQ(list.RowAt(c.point, dataArea), c.row) << "offset " << c.thumb << " at " << c.point.y;
    }
    // Below the last row of a short list.
    MultilineListGeometry list = ThreeRows();
    EXPECT_EQ(list.RowAt({5, 94}, {0, 20, 200, 300}), 2);
    EXPECT_EQ(list.RowAt({5, 95}, {0, 20, 200, 300}), -1);
}

TEST(MultilineListHits, PressSelectsAndScrollsJustEnoughToShowTheWholeRow) {
    struct Case {
        int startOffset;
        int viewHeight;  // data area from y 20
        int pressY;
        int selected;
        int offset;
    };
    const Case cases[] = {
        {0, 40, 25, 0, 0},     // row 0 is fully shown: nothing moves
        {0, 40, 40, 1, 10},    // row 1's bottom (50) hidden: bottom to the view's bottom
        {0, 30, 40, 1, 15},    // row 1 (35 high) is taller than the view: its top to the top
        {20, 40, 21, 1, 15},   // row 1's top hidden above: to its top
        {30, 40, 58, 2, 35},   // row 2's bottom (75) hidden
        {0, 200, 150, -1, 0},  // below the last row: nothing selected
    };
    for (const Case& c : cases) {
        MultilineListGeometry list = ThreeRows();
        const ListRect dataArea{0, 20, 200, 20 + c.viewHeight};
        list.ScrollVertically(ListScroll::Thumb, dataArea, c.startOffset);
        ASSERT_EQ(list.VerticalOffset(), c.startOffset);
        list.SelectRow(0);
        list.Press({10, c.pressY}, dataArea);
        EXPECT_EQ(list.SelectedRow(), c.selected) << "press at " << c.pressY;
        EXPECT_EQ(list.VerticalOffset(), c.offset) << "press at " << c.pressY;
    }
}

// Rows 15, 35 and 25 pixels high (tops 0, 15, 50).
TEST(MultilineListKeys, StepTheSelectionAndBringItIntoView) {
    struct Case {
        int from;        // the selected row, -1 for none
        ListStep step;
        int viewHeight;  // data area from y 20
        int selected;
        int offset;
        bool changed;
    };
    const Case cases[] = {
        {-1, ListStep::Down, 40, 0, 0, true},       // from none: the first row
        {-1, ListStep::Up, 40, 0, 0, true},
        {-1, ListStep::Last, 40, 2, 35, true},      // the last row's bottom (75) to the view's bottom
        {0, ListStep::Down, 40, 1, 10, true},
        {1, ListStep::Up, 40, 0, 0, true},
        {0, ListStep::Up, 40, 0, 0, false},         // nothing above the first row
        {2, ListStep::Down, 40, 2, 35, false},      // nothing below the last
        {0, ListStep::PageDown, 40, 1, 10, true},   // two rows need 50 pixels: one step at least
        {0, ListStep::PageDown, 80, 2, 0, true},    // all three fit
        {2, ListStep::PageUp, 80, 0, 0, true},
        {2, ListStep::PageUp, 40, 1, 15, true},     // row 1 is taller than the view: its top shows
        {2, ListStep::First, 40, 0, 0, true},
        {0, ListStep::Last, 80, 2, 0, true},
        {7, ListStep::Up, 40, 1, 15, true},         // a selection past the rows counts from the last
    };
    for (const Case& c : cases) {
        MultilineListGeometry list = ThreeRows();
        const ListRect dataArea{0, 20, 200, 20 + c.viewHeight};
        list.SelectRow(c.from);
        list.ScrollVertically(ListScroll::Thumb, dataArea, c.from >= 1 ? 35 : 0);
        const bool changed = list.Step(c.step, dataArea);
        const std::string what = "from " + std::to_string(c.from) + ", step " + std::to_string(static_cast<int>(c.step));
        EXPECT_EQ(list.SelectedRow(), c.selected) << what;
        EXPECT_EQ(list.VerticalOffset(), c.offset) << what;
        EXPECT_EQ(changed, c.changed) << what;
    }
    MultilineListGeometry empty;
    empty.Resize(4, 0);
    EXPECT_FALSE(empty.Step(ListStep::Down, {0, 20, 200, 60}));
    EXPECT_EQ(empty.SelectedRow(), -1);
}

TEST(MultilineListHits, VisibleRowsStartWithThePartlyHiddenRow) {
    MultilineListGeometry list = ThreeRows();
    const ListRect dataArea{0, 20, 200, 50};
    list.ScrollVertically(ListScroll::Thumb, dataArea, 20);
    EXPECT_EQ(list.VisibleRows(dataArea), (std::vector<VisibleListRow>{{1, 15, 35}}));
    list.ScrollVertically(ListScroll::Thumb, dataArea, 40);
    EXPECT_EQ(list.VisibleRows(dataArea), (std::vector<VisibleListRow>{{1, -5, 35}, {2, 30, 25}}));
}

TEST(MultilineListScrolling, MovesByRowsPagesAndThumbAndStaysInRange) {
    // Rows 15, 35, 25 (content 75) in a 30-pixel view: offsets 0 to 45.
    struct Case {
        int start;
        ListScroll action;
        int thumb;
        int offset;
    };
    const Case cases[] = {
        {0, ListScroll::LineForward, 0, 15},   // by the first visible row's height
        {15, ListScroll::LineForward, 0, 45},  // 35 more would pass the end: stops at 45
        {45, ListScroll::LineForward, 0, 45},  // nothing more below
        {45, ListScroll::LineBack, 0, 30},     // row 1 is the first visible: back by row 0's 15
        {15, ListScroll::LineBack, 0, 0},      // back by row 0
        {0, ListScroll::LineBack, 0, 0},
        {0, ListScroll::PageForward, 0, 30},
        {30, ListScroll::PageForward, 0, 45},  // less than a page below: to the end
        {45, ListScroll::PageBack, 0, 15},
        {10, ListScroll::PageBack, 0, 0},
        {0, ListScroll::Thumb, 33, 33},
        {0, ListScroll::Thumb, 500, 45},
        {10, ListScroll::Thumb, -4, 0},
    };
    for (const Case& c : cases) {
        MultilineListGeometry list = ThreeRows();
        const ListRect dataArea{0, 20, 200, 50};
        list.ScrollVertically(ListScroll::Thumb, dataArea, c.start);
        ASSERT_EQ(list.VerticalOffset(), c.start);
        list.ScrollVertically(c.action, dataArea, c.thumb);
        EXPECT_EQ(list.VerticalOffset(), c.offset) << "from " << c.start << " action " << static_cast<int>(c.action);
    }
}

TEST(MultilineListScrolling, HorizontalStepsAre25PixelsAndPagesTheViewsWidth) {
    // Five columns (500 pixels) in a 180-pixel view: offsets 0 to 320.
    struct Case {
        int start;
        ListScroll action;
        int offset;
    };
    const Case cases[] = {
        {0, ListScroll::LineForward, 25},    {300, ListScroll::LineForward, 320}, {320, ListScroll::LineForward, 320},
        {30, ListScroll::LineBack, 5},       {10, ListScroll::LineBack, 0},       {0, ListScroll::PageForward, 180},
        {180, ListScroll::PageForward, 320}, {200, ListScroll::PageBack, 20},     {100, ListScroll::PageBack, 0},
    };
    for (const Case& c : cases) {
        MultilineListGeometry list = Filled(5, 2);
        const ListRect dataArea{0, 20, 180, 100};
        list.ScrollHorizontally(ListScroll::Thumb, dataArea, c.start);
        ASSERT_EQ(list.HorizontalOffset(), c.start);
        list.ScrollHorizontally(c.action, dataArea);
        EXPECT_EQ(list.HorizontalOffset(), c.offset) << "from " << c.start << " action " << static_cast<int>(c.action);
    }
}

// Scrolled to the end of a long list, then most rows go: the rows that are
// left must come back into view rather than stay above an empty area.
TEST(MultilineListScrolling, AShorterListNeverKeepsItsRowsOutOfReach) {
    MultilineListGeometry list = Filled(2, 20);  // 300 pixels of rows
    const ListRect dataArea{0, 20, 200, 120};
    list.ScrollVertically(ListScroll::Thumb, dataArea, 200);
    list.ScrollHorizontally(ListScroll::Thumb, dataArea, 0);
    ASSERT_EQ(list.VerticalOffset(), 200);
    list.Resize(2, 3);
    list.KeepOffsetsInRange(dataArea);
    EXPECT_EQ(list.VerticalOffset(), 0);
    EXPECT_EQ(list.VisibleRows(dataArea).size(), 3u);
}

}  // namespace
}  // namespace qr
