// Downloaded markup through the sanitizer. Its output is read again here, on
// its own terms, and must hold nothing that runs: no element that runs or
// embeds, no event attribute, no script or data address, no script in a
// style, no comment. (Sanitizing it again may still change harmless text: a
// style element's comment signs are dropped once, not until none is left.)
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "details/markup_sanitizer.h"
#include "fuzz_check.h"

namespace {

using namespace std::string_view_literals;

constexpr auto kRunningElements = std::to_array<std::string_view>(
    {"script", "iframe", "frame", "frameset", "object", "embed", "applet", "base", "link", "form", "input",
     "button", "select", "textarea", "svg", "math", "template", "portal", "noscript", "xml", "isindex"});
constexpr auto kAddressAttributes = std::to_array<std::string_view>(
    {"href", "src", "background", "cite", "action", "formaction", "poster", "dynsrc", "lowsrc", "data"});

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (Lower(c) >= 'a' && Lower(c) <= 'f') return Lower(c) - 'a' + 10;
    return -1;
}

// An attribute value as an engine reads it, eagerly: numeric references
// and the named ones for signs resolved, letters in lower case; for an
// address, blanks and control characters (which engines skip inside a
// scheme) dropped.
std::string Resolved(std::string_view value, bool address) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '&') {
            std::size_t end = i + 1;
            unsigned long code = 0;
            bool numeric = false;
            if (end < value.size() && value[end] == '#') {
                numeric = true;
                ++end;
                const bool hex = end < value.size() && Lower(value[end]) == 'x';
                if (hex) ++end;
                const std::size_t digits = end;
                for (; end < value.size(); ++end) {
                    const int digit = DigitValue(value[end]);
                    if (digit < 0 || digit >= (hex ? 16 : 10)) break;
                    code = std::min(code * (hex ? 16 : 10) + static_cast<unsigned long>(digit), 0x110000ul);
                }
                if (end == digits) numeric = false;
            }
            if (numeric) {
                if (end < value.size() && value[end] == ';') ++end;
                c = code < 0x80 ? static_cast<char>(code) : '?';
                i = end - 1;
            } else {
                const std::string_view rest = value.substr(i + 1);
                for (const auto& [name, sign] : {std::pair{"colon"sv, ':'}, std::pair{"tab"sv, '\t'},
                                                 std::pair{"newline"sv, '\n'}, std::pair{"amp"sv, '&'}}) {
                    if (Lowered(rest.substr(0, name.size())) == name) {
                        c = sign;
                        i += name.size();
                        if (i + 1 < value.size() && value[i + 1] == ';') ++i;
                        break;
                    }
                }
            }
        }
        if (address && (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)) continue;
        out += Lower(c);
    }
    return out;
}

bool RunsScript(std::string_view style) {
    const std::string resolved = Resolved(style, false);
    // CSS escapes (a backslash with up to six hex digits, or with the sign
    // it stands for) and comments could hide a word: they are undone.
    std::string text;
    for (std::size_t i = 0; i < resolved.size(); ++i) {
        if (resolved[i] != '\\' || i + 1 == resolved.size()) {
            text += resolved[i];
            continue;
        }
        unsigned long code = 0;
        std::size_t digits = 0;
        while (digits < 6 && i + 1 < resolved.size() && DigitValue(resolved[i + 1]) >= 0) {
            code = code * 16 + static_cast<unsigned long>(DigitValue(resolved[++i]));
            ++digits;
        }
        if (digits == 0) text += resolved[++i];
        else if (code < 0x80) text += Lower(static_cast<char>(code));
        else text += '?';
    }
    std::string uncommented;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 2, "/*") != 0) {
            uncommented += text[at++];
            continue;
        }
        const std::size_t end = text.find("*/", at + 2);
        at = end == std::string::npos ? text.size() : end + 2;
    }
    text = uncommented;
    for (const std::string_view word : {"expression"sv, "javascript:"sv, "vbscript:"sv, "behavior"sv, "binding"sv,
                                        "@import"sv})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

bool IsScriptAddress(std::string_view value) {
    const std::string address = Resolved(value, true);
    for (const std::string_view scheme : {"javascript:"sv, "vbscript:"sv, "data:"sv, "livescript:"sv})
        if (address.starts_with(scheme)) return true;
    return false;
}

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsNameChar(char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != '/' && c != '>' && c != '='; }

// Checks one tag, from just after its "<" to its ">"; returns the tag name,
// with its "/" for an end tag.
std::string CheckTag(std::string_view tag) {
    FUZZ_CHECK(!tag.starts_with("!--"));
    if (tag.starts_with("!") || tag.starts_with("?")) {
        FUZZ_CHECK(Lowered(tag.substr(0, 8)) == "!doctype");
        return {};
    }
    const bool endTag = tag.starts_with("/");
    if (endTag) tag.remove_prefix(1);
    std::size_t at = 0;
    while (at < tag.size() && IsNameChar(tag[at])) ++at;
    const std::string name = Lowered(tag.substr(0, at));
    FUZZ_CHECK(!Holds(kRunningElements, name));
    while (at < tag.size()) {
        while (at < tag.size() && !IsNameChar(tag[at])) ++at;
        const std::size_t start = at;
        while (at < tag.size() && IsNameChar(tag[at])) ++at;
        const std::string attribute = Lowered(tag.substr(start, at - start));
        if (attribute.empty()) break;
        FUZZ_CHECK(!attribute.starts_with("on"));
        FUZZ_CHECK(attribute != "srcdoc" && attribute != "http-equiv" && attribute != "charset");
        if (at < tag.size() && tag[at] == '=') {
            // The sanitizer writes every value in double quotes.
            FUZZ_CHECK(at + 1 < tag.size() && tag[at + 1] == '"');
            const std::size_t end = tag.find('"', at + 2);
            FUZZ_CHECK(end != std::string_view::npos);
            const std::string_view value = tag.substr(at + 2, end - at - 2);
            if (Holds(kAddressAttributes, attribute)) FUZZ_CHECK(!IsScriptAddress(value));
            if (attribute == "style") FUZZ_CHECK(!RunsScript(value));
            at = end + 1;
        }
    }
    return endTag ? "/" + name : name;
}

void CheckOutput(std::string_view html) {
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
        // A tag ends at the first ">" outside its double-quoted values; a
        // declaration (the document type) at its first ">".
        std::size_t end = at + 1;
        const bool declaration = end < html.size() && html[end] == '!';
        for (bool quoted = false; end < html.size() && (quoted || html[end] != '>'); ++end)
            if (html[end] == '"' && !declaration) quoted = !quoted;
        FUZZ_CHECK(end < html.size());
        const std::string tag = CheckTag(html.substr(at + 1, end - at - 1));
        at = end + 1;
        if (tag == "style" && html[at - 2] != '/') {
            const std::size_t close = Lowered(html.substr(at)).find("</style");
            FUZZ_CHECK(!RunsScript(html.substr(at, close)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::string clean = qr::SanitizeMarkup(html);
    CheckOutput(clean);
    return 0;
}
