#include "ui/label_fit.h"

#include <algorithm>

#include <wx/window.h>

namespace qr {

void GrowLabelToText(wxWindow& label) {
    const wxSize text = label.GetBestSize();
    const wxRect place = label.GetRect();
    if (text.x <= place.width && text.y <= place.height) return;
    label.SetSize(place.x, place.y, std::max(text.x, place.width), std::max(text.y, place.height));
}

}  // namespace qr
