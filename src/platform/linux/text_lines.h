#pragma once
// Reading the system's text files (/proc files, the package database,
// desktop entries) a line at a time, without copying them.

#include <string_view>

namespace qr::platform::linux_impl {

// Takes the next line off text, without its line break; a last line without
// one is taken whole.
inline std::string_view nextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

}  // namespace qr::platform::linux_impl
