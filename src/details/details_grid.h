#pragma once
// The property grid every details page shows its groups in, and how a
// page's content is put into it.

#include <wx/gdicmn.h>

#include "details/grid_groups.h"

class wxPropertyGrid;
class wxWindow;

namespace qr {

// A plain grid: no header row and no description area, modified values not
// shown in bold; descriptions appear as tooltips.
wxPropertyGrid* CreateDetailsGrid(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

// Removes every group and builds content's groups in order. Values are
// plain texts the user may edit in place; nothing reads them back.
void ShowGridContent(wxPropertyGrid& grid, const GridContent& content);

}  // namespace qr
