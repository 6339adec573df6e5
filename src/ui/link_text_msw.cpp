#include "ui/link_text.h"

namespace qr {

// The native link control of Windows escapes mnemonic marks itself.
void SetLinkText(wxHyperlinkCtrl& link, const wxString& text) { link.SetLabel(text); }

}  // namespace qr
