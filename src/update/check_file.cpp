#include "update/check_file.h"

#include <cstdint>
#include <limits>

namespace qr {

std::optional<std::string> CheckFileValue(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    // Searched from the key's start: a key holding ';' itself would end there.
    const std::size_t end = text.find(';', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size();
    if (end < start) return std::string();
    return std::string(text.substr(start, end - start));
}

int CheckFileInteger(std::string_view value) {
    std::size_t at = 0;
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (at < value.size() && isBlank(value[at])) ++at;
    bool negative = false;
    if (at < value.size() && (value[at] == '+' || value[at] == '-')) negative = value[at++] == '-';
    std::int64_t number = 0;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
        number = number * 10 + (value[at] - '0');
        if (number > limit) number = limit;
    }
    return static_cast<int>(negative ? -number : number);
}

namespace {

void ReadInteger(std::string_view text, std::string_view key, int& field, bool* found = nullptr) {
    if (auto value = CheckFileValue(text, key)) {
        field = CheckFileInteger(*value);
        if (found != nullptr) *found = true;
    }
}

void ReadText(std::string_view text, std::string_view key, std::string& field) {
    if (auto value = CheckFileValue(text, key)) field = std::move(*value);
}

}  // namespace

bool ReadCheckFile(std::string_view text, CheckFileValues& values) {
    bool version = false;
    ReadInteger(text, "MAJOR_VERSION:", values.webMajor, &version);
    ReadInteger(text, "MINOR_VERSION:", values.webMinor, &version);
    ReadText(text, "DOWNLOAD_URL:", values.downloadUrl);
    ReadInteger(text, "FILE_SIZE:", values.fileSize);
    ReadInteger(text, "INSTALLER_SIZE:", values.installerSize);
    ReadText(text, "FILE_MD5:", values.fileMd5);
    ReadText(text, "INSTALLER_MD5:", values.installerMd5);
    ReadText(text, "MESSAGE:", values.message);
    return version;
}

}  // namespace qr
