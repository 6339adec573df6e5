#include "ui/label_fit.h"

#include <algorithm>

#include <wx/stattext.h>
#include <wx/window.h>

namespace qr {

void GrowLabelToText(wxWindow& label) {
    const wxSize text = label.GetBestSize();
    const wxRect place = label.GetRect();
    if (text.x <= place.width && text.y <= place.height) return;
    label.SetSize(place.x, place.y, std::max(text.x, place.width), std::max(text.y, place.height));
}

void GrowLabelsToText(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        GrowLabelsToText(*child);
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (label == nullptr || label->GetLabel().empty()) continue;
        if (label->HasFlag(wxST_ELLIPSIZE_END | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_START)) continue;
        GrowLabelToText(*label);
    }
}

}  // namespace qr
