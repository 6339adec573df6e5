#pragma once
// The button bar of a ribbon command as the user reaches it: its page brought
// forward first (a page's buttons are made when it is first shown).

#include <cstddef>

#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include "frame/main_frame.h"

namespace qr::test {

inline wxRibbonButtonBar* ShownRibbonButtonBar(CMainFrame& frame, int id) {
    wxRibbonBar& bar = *frame.GetRibbon().GetBar();
    for (std::size_t p = 0; p < bar.GetPageCount() && frame.GetRibbon().FindButtonBar(id) == nullptr; ++p)
        bar.SetActivePage(p);
    return frame.GetRibbon().FindButtonBar(id);
}

}  // namespace qr::test
