#pragma once
// The system's message texts as they are shown on a line and stored in an
// event row. The Windows message table ends every text in CR LF, and other
// sources may end theirs in a line break or blanks; none of it belongs in a
// line of output.

#include <string>
#include <string_view>

namespace qr::platform {

// The text without the spaces, tabs, line breaks, vertical tabs and form
// feeds at its end.
inline std::string WithoutTrailingWhiteSpace(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace qr::platform
