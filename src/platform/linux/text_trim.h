#pragma once
// Blanks around a value in the system's text files (desktop entries, the
// package database): spaces and tabs, and a carriage return at the end of a
// line written on another system.

#include <string_view>

namespace qr::platform::linux_impl {

inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace qr::platform::linux_impl
