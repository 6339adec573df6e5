#include "details/file_facts_section.h"

#include <cstdint>
#include <optional>

namespace qr {
namespace {

// The code point of the UTF-8 sequence at text[at], and its length; nothing
// when the bytes there are no complete, shortest sequence.
std::optional<std::pair<std::uint32_t, std::size_t>> DecodeUtf8(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    std::uint32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return std::pair{code, length};
}

std::string Reference(std::uint32_t code) { return "&#" + std::to_string(code) + ";"; }

bool IsWebAddress(const std::string& value) {
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) return false;
    for (const char c : value)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>') return false;
    return true;
}

std::string FactLine(const platform::FileFact& fact) {
    const std::string value = FactAsHtml(fact.value);
    // A homepage is a link, which the page hands to the user's browser.
    const std::string shown = IsWebAddress(fact.value) ? "<a href='" + value + "'>" + value + "</a>" : value;
    return "<tr><td valign='top'><b>" + FactAsHtml(fact.label) + ":</b></td><td>" + shown + "</td></tr> \r\n";
}

}  // namespace

std::string FactAsHtml(const std::string& text) {
    std::string html;
    html.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            if (const auto decoded = DecodeUtf8(text, at)) {
                html += Reference(decoded->first);
                at += decoded->second;
            } else {
                html += Reference(c);  // an 8-bit letter of the page's own set
                ++at;
            }
            continue;
        }
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        case '\n': html += "<br>"; break;
        case '\r': break;
        default: html += static_cast<char>(c);
        }
        ++at;
    }
    return html;
}

std::string WithFileFacts(const std::string& page, const platform::FileFacts& facts) {
    std::string part = "<h3 class='description'>" + std::string(kFileFactsHeading) + "</h3><hr/> \r\n";
    part += "<p><i>" + FactAsHtml(facts.source) + "</i></p> \r\n";
    part += "<table> \r\n";
    for (const platform::FileFact& fact : facts.facts) part += FactLine(fact);
    part += "</table> \r\n";
    const std::size_t end = page.rfind("</body>");
    if (end == std::string::npos) return page + part;
    return page.substr(0, end) + part + page.substr(end);
}

}  // namespace qr
