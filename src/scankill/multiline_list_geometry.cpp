#include "scankill/multiline_list_geometry.h"

#include <algorithm>

namespace qr {

namespace {

// One paragraph (no "\n") broken into lines at blanks.
void WrapParagraph(std::string_view paragraph, int width, const CellMeasurer& measurer,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
        const std::size_t wordStart = std::min(paragraph.find_first_not_of(' ', pos), paragraph.size());
        const std::string blanks(paragraph.substr(pos, wordStart - pos));
        if (wordStart == paragraph.size()) {
            // Trailing blanks stay on the line while they fit.
            if (measurer.TextWidth(line + blanks) <= width) line += blanks;
            break;
        }
        const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
        const std::string word(paragraph.substr(wordStart, wordEnd - wordStart));
        std::string candidate = line + blanks + word;
        if (pos == 0 || measurer.TextWidth(candidate) <= width) {
            line = std::move(candidate);
        } else {
            lines.push_back(std::move(line));
            line = word;  // the blanks at a break are dropped
        }
        pos = wordEnd;
    }
    lines.push_back(std::move(line));
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

std::vector<std::string> WrapCellText(std::string_view text, int width, const CellMeasurer& measurer) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        WrapParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                      width, measurer, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

bool MultilineListGeometry::Resize(int columnCount, int rowCount) {
    columnCount = std::max(columnCount, 0);
    rowCount = std::max(rowCount, 0);
    if (columnCount == columnCount_ && rowCount == rowCount_) return false;
    std::erase_if(cells_, [&](const auto& cell) {
        return cell.first.first >= columnCount || cell.first.second >= rowCount;
    });
    const bool fewerColumns = columnCount < columnCount_;
    if (fewerColumns) std::erase_if(columns_, [&](const auto& column) { return column.first >= columnCount; });
    columnCount_ = columnCount;
    rowCount_ = rowCount;
    rowHeights_.resize(static_cast<std::size_t>(rowCount), 0);
    if (fewerColumns) ForgetHeights();
    return true;
}

bool MultilineListGeometry::SetHeading(int column, const std::string& text) {
    ListColumn definition = Column(column);
    if (definition.heading == text && columns_.contains(column)) return false;
    definition.heading = text;
    columns_[column] = std::move(definition);
    return true;
}

bool MultilineListGeometry::TrackWidth(int column, int width) {
    ListColumn definition = Column(column);
    if (definition.width == width && columns_.contains(column)) return false;
    definition.width = width;
    columns_[column] = std::move(definition);
    return true;
}

bool MultilineListGeometry::SetWidth(int column, int width) {
    if (!TrackWidth(column, width)) return false;
    ForgetHeights();
    return true;
}

void MultilineListGeometry::FinishWidthDrag(int column, int width) {
    TrackWidth(column, width);
    ForgetHeights();
}

bool MultilineListGeometry::SetCell(int column, int row, const std::string& text) {
    const auto key = std::make_pair(column, row);
    const auto found = cells_.find(key);
    if (found != cells_.end() && found->second == text) return false;
    cells_[key] = text;
    if (row >= 0 && row < rowCount_) rowHeights_[static_cast<std::size_t>(row)] = 0;
    return true;
}

const std::string& MultilineListGeometry::GetCell(int column, int row) const {
    static const std::string blank = kBlankListText;
    const auto found = cells_.find(std::make_pair(column, row));
    return found == cells_.end() ? blank : found->second;
}

ListColumn MultilineListGeometry::Column(int column) const {
    const auto found = columns_.find(column);
    return found == columns_.end() ? ListColumn{} : found->second;
}

void MultilineListGeometry::ForgetHeights() { std::fill(rowHeights_.begin(), rowHeights_.end(), 0); }

void MultilineListGeometry::MeasureRows(const CellMeasurer& measurer) {
    const int lineHeight = measurer.LineHeight();
    for (int row = 0; row < rowCount_; ++row) {
        int& height = rowHeights_[static_cast<std::size_t>(row)];
        if (height > 0) continue;
        int tallest = 0;
        for (int column = 0; column < columnCount_; ++column) {
            const int box = Column(column).width - 2 * kListCellPadding;
            const int lines = static_cast<int>(WrapCellText(GetCell(column, row), box, measurer).size());
            tallest = std::max(tallest, lines * lineHeight);
        }
        height = tallest + kListRowExtra;
    }
}

int MultilineListGeometry::RowHeight(int row) const {
    if (row < 0 || row >= rowCount_) return 0;
    return rowHeights_[static_cast<std::size_t>(row)];
}

int MultilineListGeometry::RowTop(int row) const {
    int top = 0;
    for (int r = 0; r < row && r < rowCount_; ++r) top += RowHeight(r);
    return top;
}

int MultilineListGeometry::ContentHeight() const { return RowTop(rowCount_); }

int MultilineListGeometry::ContentWidth() const { return ColumnLeft(columnCount_); }

int MultilineListGeometry::ColumnLeft(int column) const {
    int left = 0;
    for (int c = 0; c < column && c < columnCount_; ++c) left += Column(c).width;
    return left;
}

ListLayout MultilineListGeometry::LayOut(const ListRect& client, const ListPartSizes& parts) const {
    ListLayout layout;
    const int contentHeight = ContentHeight();
    const int contentWidth = ContentWidth();
    // Each bar that appears takes room from the other direction; three
    // rounds settle it, as bars only ever get added.
    for (int round = 0; round < 3; ++round) {
        const int dataWidth = client.Width() - (layout.verticalBarShown ? parts.verticalBarWidth : 0);
        const int dataHeight =
            client.Height() - parts.headerHeight - (layout.horizontalBarShown ? parts.horizontalBarHeight : 0);
        layout.verticalBarShown = dataHeight < contentHeight;
        layout.horizontalBarShown = dataWidth < contentWidth;
    }
    const int barRight = client.right - (layout.verticalBarShown ? parts.verticalBarWidth : 0);
    const int barBottom = client.bottom - (layout.horizontalBarShown ? parts.horizontalBarHeight : 0);
    const int headerBottom = client.top + parts.headerHeight;

    layout.header = {client.left - horizontalOffset_, client.top, client.right, headerBottom};
    layout.dataArea = {client.left, headerBottom, barRight, std::max(barBottom, headerBottom)};
    layout.verticalBar = {client.right - parts.verticalBarWidth, headerBottom, client.right, client.bottom};
    layout.horizontalBar = {client.left, client.bottom - parts.horizontalBarHeight, barRight, client.bottom};
    return layout;
}

void MultilineListGeometry::KeepOffsetsInRange(const ListRect& dataArea) {
    verticalOffset_ = Clamp(verticalOffset_, 0, std::max(0, ContentHeight() - dataArea.Height()));
    horizontalOffset_ = Clamp(horizontalOffset_, 0, std::max(0, ContentWidth() - dataArea.Width()));
}

int MultilineListGeometry::FirstVisibleRow() const {
    int bottom = 0;
    for (int row = 0; row < rowCount_; ++row) {
        bottom += RowHeight(row);
        if (bottom > verticalOffset_) return row;
    }
    return -1;
}

std::vector<VisibleListRow> MultilineListGeometry::VisibleRows(const ListRect& dataArea) const {
    std::vector<VisibleListRow> rows;
    const int first = FirstVisibleRow();
    if (first < 0) return rows;
    int top = dataArea.top - (verticalOffset_ - RowTop(first));
    for (int row = first; row < rowCount_ && top < dataArea.bottom; ++row) {
        rows.push_back({row, top, RowHeight(row)});
        top += RowHeight(row);
    }
    return rows;
}

int MultilineListGeometry::RowAt(ListPoint point, const ListRect& dataArea) const {
    if (!dataArea.Contains(point)) return -1;
    const int y = point.y - dataArea.top + verticalOffset_;
    int bottom = 0;
    for (int row = 0; row < rowCount_; ++row) {
        bottom += RowHeight(row);
        if (y < bottom) return row;
    }
    return -1;
}

void MultilineListGeometry::BringIntoView(int row, int dataHeight) {
    const int top = RowTop(row);
    const int height = RowHeight(row);
    if (top < verticalOffset_) {
        verticalOffset_ = top;
    } else if (top + height > verticalOffset_ + dataHeight) {
        verticalOffset_ = height <= dataHeight ? top + height - dataHeight : top;
    }
}

void MultilineListGeometry::Press(ListPoint point, const ListRect& dataArea) {
    selectedRow_ = RowAt(point, dataArea);
    if (selectedRow_ >= 0) BringIntoView(selectedRow_, dataArea.Height());
}

bool MultilineListGeometry::Step(ListStep step, const ListRect& dataArea) {
    if (rowCount_ <= 0) return false;
    const int last = rowCount_ - 1;
    const int from = std::clamp(selectedRow_, -1, last);
    const int height = dataArea.Height();
    int to = from;
    if (from < 0) {
        to = step == ListStep::Last ? last : 0;
    } else {
        switch (step) {
            case ListStep::Up: to = std::max(from - 1, 0); break;
            case ListStep::Down: to = std::min(from + 1, last); break;
            case ListStep::First: to = 0; break;
            case ListStep::Last: to = last; break;
            case ListStep::PageDown:
                while (to < last && RowTop(to + 2) - RowTop(from) <= height) ++to;
                if (to == from) to = std::min(from + 1, last);
                break;
            case ListStep::PageUp:
                while (to > 0 && RowTop(from + 1) - RowTop(to - 1) <= height) --to;
                if (to == from) to = std::max(from - 1, 0);
                break;
        }
    }
    const bool changed = to != selectedRow_;
    selectedRow_ = to;
    BringIntoView(to, height);
    KeepOffsetsInRange(dataArea);
    return changed;
}

void MultilineListGeometry::ScrollVertically(ListScroll action, const ListRect& dataArea, int thumb) {
    const int dataHeight = dataArea.Height();
    const int content = ContentHeight();
    const int first = FirstVisibleRow();
    switch (action) {
        case ListScroll::LineForward:
            // One row down, while rows remain below the visible part.
            if (first >= 0 && content - RowTop(first) > dataHeight) verticalOffset_ += RowHeight(first);
            break;
        case ListScroll::LineBack:
            verticalOffset_ -= RowHeight(first > 0 ? first - 1 : 0);
            break;
        case ListScroll::PageBack:
            verticalOffset_ -= dataHeight;
            break;
        case ListScroll::PageForward:
            if (content - (verticalOffset_ + dataHeight) < dataHeight) verticalOffset_ = content - dataHeight;
            else verticalOffset_ += dataHeight;
            break;
        case ListScroll::Thumb:
            verticalOffset_ = thumb;
            break;
    }
    KeepOffsetsInRange(dataArea);
}

void MultilineListGeometry::ScrollHorizontally(ListScroll action, const ListRect& dataArea, int thumb) {
    const int dataWidth = dataArea.Width();
    const int content = ContentWidth();
    switch (action) {
        case ListScroll::LineForward:
            if (dataWidth < content - horizontalOffset_) horizontalOffset_ += kListHorizontalLineStep;
            break;
        case ListScroll::LineBack:
            horizontalOffset_ -= kListHorizontalLineStep;
            break;
        case ListScroll::PageBack:
            horizontalOffset_ -= dataWidth;
            break;
        case ListScroll::PageForward:
            if (content - (horizontalOffset_ + dataWidth) < dataWidth) horizontalOffset_ = content - dataWidth;
            else horizontalOffset_ += dataWidth;
            break;
        case ListScroll::Thumb:
            horizontalOffset_ = thumb;
            break;
    }
    KeepOffsetsInRange(dataArea);
}

}  // namespace qr
