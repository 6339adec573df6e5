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

// What a click on a ribbon button sends, as the button bar sends it; false
// when no page holds the button.
inline bool ClickRibbonButton(CMainFrame& frame, int id) {
    wxRibbonButtonBar* bar = ShownRibbonButtonBar(frame, id);
    if (bar == nullptr) return false;
    wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, id, bar);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    return true;
}

}  // namespace qr::test
