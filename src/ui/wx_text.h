#pragma once
// Narrow program texts into the toolkit's strings. Texts are UTF-8; a text
// that is not (a file name in another encoding) is shown byte for byte as
// Latin-1 rather than dropped.

#include <string>

#include <wx/string.h>

namespace qr {

inline wxString ToWx(const std::string& text) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    if (converted.empty() && !text.empty()) converted = wxString(text.data(), wxConvISO8859_1, text.size());
    return converted;
}

inline std::string FromWx(const wxString& text) {
    return text.utf8_string();
}

}  // namespace qr
