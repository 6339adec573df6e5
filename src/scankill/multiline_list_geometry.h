#pragma once
// The multi-line list without a window: its columns, cells, selection and
// scroll offsets, the row heights measured from the cells' lines, and where
// header, scroll bars, rows and columns go in a client area. The window
// (scankill/multiline_list.h) measures text, paints and forwards the user's
// input; everything it decides from sizes is decided here.
//
// Coordinates are client pixels; right and bottom are outside a rectangle.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qr {

inline constexpr int kDefaultListColumnWidth = 100;
// What a heading or cell that was never set reads as.
inline constexpr const char* kBlankListText = " ";
// Blank pixels on each side of a cell's text.
inline constexpr int kListCellPadding = 2;
// A row is as tall as its tallest text plus this.
inline constexpr int kListRowExtra = 5;
// Pixels of one horizontal line step.
inline constexpr int kListHorizontalLineStep = 25;

struct ListPoint {
    int x = 0;
    int y = 0;
};

struct ListRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(ListPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const ListRect&) const = default;
};

// Text sizes in the cell font; the window answers with the toolkit's.
class CellMeasurer {
public:
    virtual ~CellMeasurer() = default;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int LineHeight() const = 0;
};

// The lines of a cell drawn in a box `width` pixels wide: every "\n" starts
// a line, and a line wraps at the blank before the first word that would not
// fit. A word wider than the box stays whole on a line of its own.
std::vector<std::string> WrapCellText(std::string_view text, int width, const CellMeasurer& measurer);

struct ListColumn {
    int width = kDefaultListColumnWidth;
    std::string heading = kBlankListText;
    bool operator==(const ListColumn&) const = default;
};

// The sizes of the window's parts that do not depend on the contents.
struct ListPartSizes {
    int headerHeight = 0;
    int verticalBarWidth = 0;
    int horizontalBarHeight = 0;
};

struct ListLayout {
    ListRect header;
    ListRect dataArea;  // where the rows are drawn
    ListRect verticalBar;
    ListRect horizontalBar;
    bool verticalBarShown = false;
    bool horizontalBarShown = false;
};

enum class ListScroll { LineBack, LineForward, PageBack, PageForward, Thumb };

// The keys that move the selection: a row up or down, a page up or down,
// the first or the last row.
enum class ListStep { Up, Down, PageUp, PageDown, First, Last };

// A row that reaches into the data area: its top in client pixels (above the
// data area when partly scrolled away) and its height.
struct VisibleListRow {
    int row = 0;
    int top = 0;
    int height = 0;
    bool operator==(const VisibleListRow&) const = default;
};

class MultilineListGeometry {
public:
    // Contents. Each returns whether anything changed, so the window
    // repaints only then.

    // Sets the grid size, dropping the cells outside it; fewer columns also
    // drop those columns' definitions and every row height, fewer rows the
    // dropped rows' heights. The selected row stays as it is.
    bool Resize(int columnCount, int rowCount);
    bool SetHeading(int column, const std::string& text);
    // A new width makes every row be measured again.
    bool SetWidth(int column, int width);
    // The width while the user drags a column divider: rows keep their
    // heights until the drag ends with SetWidth.
    bool TrackWidth(int column, int width);
    // The width where a divider drag ended: every row is measured again,
    // also when the width is the one the drag already showed.
    void FinishWidthDrag(int column, int width);
    // A new text makes its row be measured again.
    bool SetCell(int column, int row, const std::string& text);
    const std::string& GetCell(int column, int row) const;
    ListColumn Column(int column) const;
    int ColumnCount() const { return columnCount_; }
    int RowCount() const { return rowCount_; }
    int SelectedRow() const { return selectedRow_; }
    void SelectRow(int row) { selectedRow_ = row; }

    // Row heights: measured for every row that has none, then cached.
    void MeasureRows(const CellMeasurer& measurer);
    // 0 for a row not measured yet.
    int RowHeight(int row) const;
    bool IsMeasured(int row) const { return RowHeight(row) > 0; }
    int RowTop(int row) const;
    int ContentHeight() const;
    int ContentWidth() const;
    // Left edge of a column in the content, before horizontal scrolling.
    int ColumnLeft(int column) const;

    // Where the parts go in a client area. A bar is shown when the content
    // does not fit its way, which can make the other one needed as well.
    ListLayout LayOut(const ListRect& client, const ListPartSizes& parts) const;

    int VerticalOffset() const { return verticalOffset_; }
    int HorizontalOffset() const { return horizontalOffset_; }
    // Keeps the offsets between 0 and the content that does not fit, so
    // that a list that became shorter or narrower never scrolls its rows out
    // of reach.
    void KeepOffsetsInRange(const ListRect& dataArea);

    // The rows to draw, from the first whose bottom is below the offset to
    // the last whose top is above the data area's bottom.
    std::vector<VisibleListRow> VisibleRows(const ListRect& dataArea) const;
    // The row under a point, -1 below the last row or outside the data area.
    int RowAt(ListPoint point, const ListRect& dataArea) const;
    // A left-button press: selects the row under the point (or none) and
    // scrolls a selected row fully into view (a row taller than the data
    // area to its top).
    void Press(ListPoint point, const ListRect& dataArea);
    // A key press: moves the selection by the step (from none, every step
    // but Last selects the first row) and scrolls the selected row into
    // view as a press does. A page is as many rows as fit in the data area
    // from the selected one, at least one. True when the selection changed.
    bool Step(ListStep step, const ListRect& dataArea);
    // Scroll bar actions; `thumb` is the bar's position for Thumb.
    void ScrollVertically(ListScroll action, const ListRect& dataArea, int thumb = 0);
    void ScrollHorizontally(ListScroll action, const ListRect& dataArea, int thumb = 0);

private:
    int FirstVisibleRow() const;
    void BringIntoView(int row, int dataHeight);
    void ForgetHeights();

    int columnCount_ = 0;
    int rowCount_ = 0;
    int selectedRow_ = -1;
    int verticalOffset_ = 0;    // content pixels scrolled off the top
    int horizontalOffset_ = 0;  // content pixels scrolled off the left
    std::map<int, ListColumn> columns_;
    std::map<std::pair<int, int>, std::string> cells_;  // (column, row)
    std::vector<int> rowHeights_;                        // pixels, 0 until measured
};

}  // namespace qr
