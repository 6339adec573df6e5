#include "details/markup_values.h"

#include <array>
#include <string>

namespace qr {
namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
int HexValue(char32_t c) { return IsDigit(c) ? static_cast<int>(c - '0') : static_cast<int>(Lower(c) - 'a' + 10); }

// Past the last code point there is: what an engine puts for one too big.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Named references that spell a sign which matters to an address or a
// style. Named references for letters do not exist; those for other signs
// are left as they are written, which makes a value doubtful, not harmless.
struct NamedReference {
    std::string_view name;
    char32_t value;
};
constexpr std::array<NamedReference, 12> kNamedReferences{{{"colon", ':'},
                                                           {"tab", '\t'},
                                                           {"newline", '\n'},
                                                           {"amp", '&'},
                                                           {"lt", '<'},
                                                           {"gt", '>'},
                                                           {"quot", '"'},
                                                           {"apos", '\''},
                                                           {"lpar", '('},
                                                           {"rpar", ')'},
                                                           {"bsol", '\\'},
                                                           {"nbsp", 0xA0}}};

// A numeric reference at text[at] (just past "&#"), with or without its ";":
// the code point, and at moved past it; nothing when no digit follows.
bool ReadNumericReference(std::u32string_view text, std::size_t& at, char32_t& value) {
    const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
    std::size_t digit = at + (hex ? 1 : 0);
    const std::size_t first = digit;
    char32_t number = 0;
    for (; digit < text.size() && (hex ? IsHexDigit(text[digit]) : IsDigit(text[digit])); ++digit) {
        const char32_t next = number * (hex ? 16 : 10) + static_cast<char32_t>(HexValue(text[digit]));
        number = next > kLastCodePoint ? kLastCodePoint + 1 : next;
    }
    if (digit == first) return false;
    if (digit < text.size() && text[digit] == ';') ++digit;
    at = digit;
    value = number == 0 || number > kLastCodePoint ? kReplacement : number;
    return true;
}

// A named reference of the table at text[at] (just past "&"), in any case,
// with or without its ";".
bool ReadNamedReference(std::u32string_view text, std::size_t& at, char32_t& value) {
    for (const NamedReference& named : kNamedReferences) {
        if (text.size() - at < named.name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < named.name.size() && same; ++i)
            same = Lower(text[at + i]) == static_cast<char32_t>(named.name[i]);
        // "&ampx" is not "&amp" followed by "x" when the name runs on.
        const std::size_t end = at + named.name.size();
        if (!same || (end < text.size() && IsAsciiLetter(text[end]))) continue;
        at = end < text.size() && text[end] == ';' ? end + 1 : end;
        value = named.value;
        return true;
    }
    return false;
}

// The value's bytes (ISO-8859-1) as code points, with character references
// resolved.
std::u32string ResolveReferences(std::string_view raw) {
    std::u32string text;
    text.reserve(raw.size());
    for (const char c : raw) text.push_back(static_cast<unsigned char>(c));
    std::u32string resolved;
    resolved.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            resolved.push_back(text[at++]);
            continue;
        }
        std::size_t next = at + 1;
        char32_t value = 0;
        const bool read = next < text.size() && text[next] == '#' ? ReadNumericReference(text, ++next, value)
                                                                   : ReadNamedReference(text, next, value);
        if (!read) {
            resolved.push_back(text[at++]);
            continue;
        }
        resolved.push_back(value);
        at = next;
    }
    return resolved;
}

// Signs engines skip inside an address or a style word: space and the
// control characters.
bool IsSkipped(char32_t c) { return c <= 0x20 || c == 0x7F; }

// The style's text as engines read it: escapes resolved ("\65" or "\e" for
// "e", a line break after "\" dropped), comments dropped.
std::u32string ResolveStyleEscapes(std::u32string_view text) {
    std::u32string resolved;
    resolved.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = text[at];
        if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
            const std::size_t end = text.find(U"*/", at + 2);
            at = end == std::u32string_view::npos ? text.size() : end + 2;
            continue;
        }
        if (c != '\\') {
            resolved.push_back(c);
            ++at;
            continue;
        }
        ++at;
        if (at == text.size()) break;
        if (!IsHexDigit(text[at])) {
            if (text[at] != '\n' && text[at] != '\r' && text[at] != '\f') resolved.push_back(text[at]);
            ++at;
            continue;
        }
        char32_t number = 0;
        for (int digits = 0; digits < 6 && at < text.size() && IsHexDigit(text[at]); ++digits, ++at)
            number = number * 16 + static_cast<char32_t>(HexValue(text[at]));
        if (at < text.size() && IsSkipped(text[at])) ++at;
        resolved.push_back(number == 0 || number > kLastCodePoint ? kReplacement : number);
    }
    return resolved;
}

// Words that make a style run script or fetch what could: expressions and
// behaviors of one engine, bindings of another, script addresses, imports.
constexpr std::array<std::u32string_view, 7> kStyleWords{
    U"expression", U"behavior", U"behaviour", U"binding", U"javascript", U"vbscript", U"@import"};

// Full-width forms of the ASCII signs (U+FF01 to U+FF5E) read as the signs
// by some engines.
constexpr char32_t kFullWidthFirst = 0xFF01;
constexpr char32_t kFullWidthLast = 0xFF5E;
constexpr char32_t kFullWidthOffset = 0xFEE0;

}  // namespace

bool IsHarmlessAddress(std::string_view rawValue) {
    std::u32string address;
    for (const char32_t c : ResolveReferences(rawValue))
        if (!IsSkipped(c)) address.push_back(Lower(c));
    // Two slashes of either kind open a network path: on Windows the
    // engine would fetch it from a file share and offer the user's login
    // there. A composed page has no base of its own, so nothing of use is
    // lost.
    if (address.size() >= 2 && (address[0] == U'/' || address[0] == U'\\') &&
        (address[1] == U'/' || address[1] == U'\\'))
        return false;
    // The scheme ends at the first ":" that comes before any sign that
    // begins a path, a query or a fragment; without one the address is
    // relative to the page.
    const std::size_t end = address.find_first_of(U":/\\?#");
    if (end == std::u32string::npos || address[end] != ':') return true;
    const std::u32string_view scheme = std::u32string_view(address).substr(0, end);
    return scheme == U"http" || scheme == U"https" || scheme == U"ftp" || scheme == U"mailto";
}

bool IsHarmlessStyle(std::string_view rawValue) {
    std::u32string words;
    for (char32_t c : ResolveStyleEscapes(ResolveReferences(rawValue))) {
        if (c >= kFullWidthFirst && c <= kFullWidthLast) c -= kFullWidthOffset;
        // A style of plain signs is all a composed page needs; beyond
        // ISO-8859-1 an engine may fold a sign into a letter of the words.
        if (c > 0xFF) return false;
        if (!IsSkipped(c)) words.push_back(Lower(c));
    }
    for (const std::u32string_view word : kStyleWords)
        if (words.find(word) != std::u32string::npos) return false;
    return true;
}

}  // namespace qr
