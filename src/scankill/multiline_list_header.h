#pragma once
// The multi-line list's column header: one item per column of the list, with
// its heading and width, mirrored from the list's definitions after each
// change. Divider drags are reported to the list as header events.

#include <vector>

#include <wx/headerctrl.h>

#include "scankill/multiline_list_geometry.h"

namespace qr {

class MultilineListHeader : public wxHeaderCtrl {
public:
    MultilineListHeader(wxWindow* parent, wxWindowID id);

    // Makes the items match the list's columns, updating only those that differ.
    void Mirror(const MultilineListGeometry& geometry);

    const wxHeaderColumn& GetColumn(unsigned int index) const override { return columns_.at(index); }

private:
    std::vector<wxHeaderColumnSimple> columns_;
};

}  // namespace qr
