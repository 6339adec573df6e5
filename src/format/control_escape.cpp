#include "format/control_escape.h"

#include <ostream>

namespace qr {

void AppendControlEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xf];
                } else {
                    out += c;
                }
        }
    }
}

std::string ControlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendControlEscaped(out, text);
    return out;
}

void WriteEscapedLine(std::ostream& out, std::string_view text) { out << ControlEscaped(text) << '\n'; }

}  // namespace qr
