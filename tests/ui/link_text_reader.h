#pragma once
// What a link control puts on screen: the native link button's own label
// where the toolkit draws one, otherwise the text the control draws itself.
// One form per toolkit port, in native/.

#include <string>

#include <wx/hyperlink.h>

namespace qr::test {

std::string ShownLinkText(wxHyperlinkCtrl& link);

}  // namespace qr::test
