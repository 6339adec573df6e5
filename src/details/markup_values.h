#pragma once
// Checks of attribute values taken from outside markup, as they are written
// (character references not yet resolved): whether an address or a style
// could make a browser run something. Both resolve the value more eagerly
// than any engine would, so a value an engine reads as dangerous is never
// read as harmless here; a doubtful value counts as dangerous.

#include <string_view>

namespace qr {

// An address that leads to a page or a picture: relative, or with the
// scheme http, https, ftp or mailto. Script and data addresses
// ("javascript:", "vbscript:", "data:", in any spelling an engine reads as
// one) and every other scheme are not.
bool IsHarmlessAddress(std::string_view rawValue);

// A style (a style attribute's value or a style element's text) with no
// script in it: no expression, behavior or binding, no script address, no
// import of another style sheet, nothing an engine could decode to them.
bool IsHarmlessStyle(std::string_view rawValue);

}  // namespace qr
