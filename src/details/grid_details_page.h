#pragma once
// The common frame of the details pages that show a property grid: a child
// panel without border whose grid follows all four sides, the grid set-up
// every update starts with, and the one-line failure report.

#include <string>

#include <wx/panel.h>

#include "details/grid_groups.h"
#include "details/details_page.h"
#include "widgets/wnd_resizer.h"

class wxPropertyGrid;

namespace qr {

class OutputTarget;

class CGridDetailsPage : public wxPanel, public DetailsPage {
public:
    CGridDetailsPage(wxWindow* parent, wxWindowID gridId, OutputTarget* output);

    wxPropertyGrid* grid() const { return grid_; }

protected:
    // Removes every group and builds content's groups in order. Values are
    // plain texts the user may edit in place; nothing reads them back.
    void ShowContent(const GridContent& content);
    // Removes every group.
    void ClearContent();
    // A failure of the system while gathering data: one output-pane line,
    // not indented; the page carries on.
    void ReportFailure(const std::string& text);

private:
    CWndResizer resizer_;
    wxPropertyGrid* grid_;
    OutputTarget* output_;
};

}  // namespace qr
