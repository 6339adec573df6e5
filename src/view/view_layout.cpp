#include "view/view_layout.h"

#include <wx/window.h>

#include <algorithm>

#include "widgets/wnd_resizer.h"

namespace qr {

namespace {

struct DialogRect {
    int x, y, w, h;
};

void Place(wxWindow& view, wxWindow* control, DialogRect r) {
    const wxPoint pos = view.ConvertDialogToPixels(wxPoint(r.x, r.y));
    const wxSize size = view.ConvertDialogToPixels(wxSize(r.w, r.h));
    control->SetSize(pos.x, pos.y, size.x, size.y);
}

// A label at least as wide and high as its text in the font it shows (the
// dialog units above follow the average character, not these letters); the
// control after it on its line then starts past it.
void FitLabel(wxWindow* label, wxWindow* next) {
    const wxSize text = label->GetBestSize();
    const wxRect place = label->GetRect();
    if (text.x <= place.width && text.y <= place.height) return;
    const int width = std::max(text.x, place.width);
    label->SetSize(place.x, place.y, width, std::max(text.y, place.height));
    const wxRect after = next->GetRect();
    const int start = place.x + width + 2;
    if (after.x < start) next->SetSize(start, after.y, std::max(after.width - (start - after.x), 1), after.height);
}

}  // namespace

wxSize ViewDesignSize(wxWindow& view) { return view.ConvertDialogToPixels(wxSize(440, 300)); }

int ViewHeightForList(wxWindow& view, int listHeight) {
    // The list starts 48 units down and ends 10 above the form's bottom.
    return view.ConvertDialogToPixels(wxSize(0, 48 + 10)).y + listHeight;
}

void PlaceViewControls(wxWindow& view, const ViewControls& c, std::unique_ptr<CWndResizer>& resizer) {
    Place(view, c.groupBox, {5, 3, 430, 292});
    Place(view, c.osLabel, {12, 17, 62, 9});
    Place(view, c.osEdit, {75, 15, 225, 12});
    Place(view, c.isAdminCheck, {306, 15, 50, 12});
    Place(view, c.runAsAdminCheck, {360, 15, 70, 12});
    Place(view, c.countLabel, {12, 33, 72, 9});
    // Room for "3000 of 3000" while a filter is set.
    Place(view, c.countEdit, {85, 31, 50, 12});
    Place(view, c.nextScanLabel, {250, 33, 70, 9});
    Place(view, c.nextScanProgress, {322, 32, 108, 10});
    Place(view, c.list, {10, 48, 250, 242});
    Place(view, c.tabs, {264, 48, 166, 242});
    if (c.filterField != nullptr) Place(view, c.filterField, {140, 30, 106, 14});
    FitLabel(c.osLabel, c.osEdit);
    FitLabel(c.countLabel, c.countEdit);
    FitLabel(c.nextScanLabel, c.nextScanProgress);

    resizer = std::make_unique<CWndResizer>();
    resizer->AttachWindow(&view, ViewDesignSize(view));
    resizer->SetAnchor(c.groupBox, ANCHOR_ALL);
    resizer->CreateSplitContainer("ProcessSplitter", c.list, c.tabs, ANCHOR_ALL);
    resizer->SetShowSplitterGrip("ProcessSplitter", true);
    resizer->SetAnchor(c.osEdit, ANCHOR_LEFT | ANCHOR_RIGHT);
    if (c.filterField != nullptr) resizer->SetAnchor(c.filterField, ANCHOR_LEFT | ANCHOR_RIGHT);
    for (wxWindow* right : {c.nextScanLabel, c.nextScanProgress, c.isAdminCheck, c.runAsAdminCheck})
        resizer->SetAnchor(right, ANCHOR_RIGHT);
    resizer->RefreshLayout();
}

}  // namespace qr
