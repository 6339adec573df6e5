#include "ui/link_text_reader.h"

namespace qr::test {

// The Windows link control shows the label it was given.
std::string ShownLinkText(wxHyperlinkCtrl& link) { return link.GetLabel().utf8_string(); }

}  // namespace qr::test
