#pragma once
// The published check file: items "KEY:value;" in any order with any text
// between them. Each key is looked up on its own in the whole text.

#include <optional>
#include <string>
#include <string_view>

namespace qr {

// The value of the first occurrence of key (colon included, case as given):
// the text after the key up to the first ';' from the key's start, neither
// trimmed. Empty when the key is missing or no ';' follows it.
std::optional<std::string> CheckFileValue(std::string_view text, std::string_view key);

// The number as the C library's decimal conversion reads it: leading blanks
// skipped, an optional sign and the leading digits; no digits give 0.
// Values beyond 32 bits are cut to the limit, as the conversion does.
int CheckFileInteger(std::string_view value);

// What one check file carries. A key that is missing or has no ';' after it
// leaves the field as the caller had it.
struct CheckFileValues {
    int webMajor = 0;
    int webMinor = 0;
    std::string downloadUrl = "None";
    int fileSize = 0;
    int installerSize = 0;
    std::string fileMd5 = "None";
    std::string installerMd5 = "None";
    std::string message = "None";
};

// Reads every recognised key of text into values; true when the text held a
// version (MAJOR_VERSION or MINOR_VERSION).
bool ReadCheckFile(std::string_view text, CheckFileValues& values);

}  // namespace qr
