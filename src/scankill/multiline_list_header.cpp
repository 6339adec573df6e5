#include "scankill/multiline_list_header.h"

#include "ui/wx_text.h"

namespace qr {

namespace {
// Narrowest width a divider drag leaves a column.
constexpr int kMinimumColumnWidth = 10;
}  // namespace

MultilineListHeader::MultilineListHeader(wxWindow* parent, wxWindowID id)
    : wxHeaderCtrl(parent, id, wxDefaultPosition, wxDefaultSize, 0) {}

void MultilineListHeader::Mirror(const MultilineListGeometry& geometry) {
    const auto count = static_cast<std::size_t>(geometry.ColumnCount());
    bool changed = columns_.size() != count;
    columns_.resize(count, wxHeaderColumnSimple(wxEmptyString, kDefaultListColumnWidth));
    for (unsigned index = 0; index < count; ++index) {
        const ListColumn definition = geometry.Column(static_cast<int>(index));
        wxHeaderColumnSimple& column = columns_[index];
        const wxString title = ToWx(definition.heading);
        if (column.GetTitle() == title && column.GetWidth() == definition.width) continue;
        column.SetTitle(title);
        column.SetWidth(definition.width);
        column.SetMinWidth(kMinimumColumnWidth);
        changed = true;
    }
    // Setting the count repaints the whole header. Updating single items
    // would repaint from each item to the header's end, which the toolkit
    // gets wrong (a negative area) for an item that starts beyond it.
    if (changed) SetColumnCount(static_cast<unsigned>(count));
}

}  // namespace qr
