#pragma once
// The part of the file data page that tells what this machine knows about
// the file (its package, or its version resource), put below the page's
// own text. The values are the system's text, shown as text: every sign
// that markup gives a meaning to is written as a character reference, and
// so is every letter beyond ASCII, which keeps them right whatever the
// page's character set.

#include <string>

#include "platform/file_facts.h"

namespace qr {

// The heading of the part.
inline constexpr const char* kFileFactsHeading = "What this System Knows about the File";

// page with the facts' part added before its closing body and html tags
// (at its end when it has none).
std::string WithFileFacts(const std::string& page, const platform::FileFacts& facts);

// text as the page shows it: markup signs and letters beyond ASCII as
// character references (UTF-8 read as such; bytes that are not UTF-8 as
// the page's own 8-bit letters), line breaks as <br>.
std::string FactAsHtml(const std::string& text);

}  // namespace qr
