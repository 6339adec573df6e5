#include "platform/linux/key_file_format.h"

#include <algorithm>
#include <charconv>

namespace qr::platform::linux_impl {
namespace {

constexpr char kHeader[] = "# Velmor Quietreaper settings key: TYPE NAME=VALUE, one value per line, escaped\n";

void appendEscaped(std::string& out, std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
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

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Unescapes text up to an unescaped '=' (when stopAtEquals) or its end.
// Returns false on a broken escape; consumed tells how far it read.
bool unescape(std::string_view text, bool stopAtEquals, std::string& out, std::size_t& consumed) {
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=' && stopAtEquals) break;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case '=': out += '='; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'x': {
                int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
                int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
                if (high < 0 || low < 0) return false;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default: return false;
        }
    }
    consumed = i;
    return true;
}

bool decodeLine(std::string_view line, NamedSetting& setting) {
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) return false;
    std::uint32_t type = 0;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + space, type);
    if (ec != std::errc() || ptr != line.data() + space) return false;
    std::string_view rest = line.substr(space + 1);
    std::size_t consumed = 0;
    if (!unescape(rest, true, setting.name, consumed) || consumed >= rest.size() || setting.name.empty()) return false;
    std::size_t valueConsumed = 0;
    if (!unescape(rest.substr(consumed + 1), false, setting.value.bytes, valueConsumed)) return false;
    setting.value.type = type;
    return true;
}

}  // namespace

std::uint32_t typeNumber(ValueKind kind) {
    switch (kind) {
    case ValueKind::Text: return kTextType;
    case ValueKind::ExpandableText: return kExpandableTextType;
    case ValueKind::Number: return kNumberType;
    }
    return kTextType;
}

ValueKind kindOf(std::uint32_t type) {
    if (type == kExpandableTextType) return ValueKind::ExpandableText;
    if (type == kNumberType) return ValueKind::Number;
    return ValueKind::Text;
}

std::string encodeKeyFile(const std::vector<NamedSetting>& values) {
    std::string out = kHeader;
    for (const NamedSetting& setting : values) {
        out += std::to_string(setting.value.type);
        out += ' ';
        appendEscaped(out, setting.name);
        out += '=';
        appendEscaped(out, setting.value.bytes);
        out += '\n';
    }
    return out;
}

std::vector<NamedSetting> decodeKeyFile(std::string_view text) {
    std::vector<NamedSetting> values;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break;  // cut short: the value may be incomplete
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line.empty() || line.front() == '#') continue;
        NamedSetting setting;
        if (decodeLine(line, setting)) putSetting(values, setting.name, setting.value);
    }
    return values;
}

void putSetting(std::vector<NamedSetting>& values, const std::string& name, const StoredValue& value) {
    auto found = std::find_if(values.begin(), values.end(), [&](const NamedSetting& s) { return s.name == name; });
    if (found != values.end())
        found->value = value;
    else
        values.push_back({name, value});
}

}  // namespace qr::platform::linux_impl
