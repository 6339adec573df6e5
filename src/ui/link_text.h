#pragma once
// The text a link control shows, exactly as given: an address with "_" or
// "&" in it reads as it is written, where the toolkit would take those for
// mnemonic marks.

#include <wx/hyperlink.h>

namespace qr {

// Sets link's text (what GetLabel returns and what is drawn) to text; a
// text wider than the control ends in "..." within it.
void SetLinkText(wxHyperlinkCtrl& link, const wxString& text);

}  // namespace qr
