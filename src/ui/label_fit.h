#pragma once
// A label laid out in dialog units may be smaller than its text in the font
// in use (the units follow the average character, not these letters and
// lines): it is grown to its text, where it stands.

class wxWindow;

namespace qr {

void GrowLabelToText(wxWindow& label);

// Every label of the window and its children with a text, except those
// that shorten their text with "..." by design.
void GrowLabelsToText(wxWindow& window);

}  // namespace qr
