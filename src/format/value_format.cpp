#include "format/value_format.h"

#include <cstdio>

namespace qr {
namespace {

// "." between the last groups of three digits; the leading group takes every
// remaining digit, so it grows beyond three digits when groups is too small.
std::string GroupDigits(std::uint64_t value, int groups) {
    const std::string digits = std::to_string(value);
    const std::size_t tail = static_cast<std::size_t>(groups - 1) * 3;
    if (digits.size() <= tail) return digits;  // never in the ranges that use it
    std::string text = digits.substr(0, digits.size() - tail);
    for (std::size_t at = digits.size() - tail; at < digits.size(); at += 3) {
        text += '.';
        text.append(digits, at, 3);
    }
    return text;
}

struct SizeRange {
    std::uint64_t below;  // first count of the next range
    const char* unit;
    float scale;  // 2^-10, 2^-20 or 2^-30
    int decimals;
    int groups;  // groups of the exact count
};

constexpr float kPerKb = 1.0f / 1024.0f;
constexpr float kPerMb = 1.0f / 1048576.0f;
constexpr float kPerGb = 1.0f / 1073741824.0f;

constexpr SizeRange kSizeRanges[] = {
    {10'240ULL, "KB", kPerKb, 2, 2},
    {102'400ULL, "KB", kPerKb, 1, 2},
    {1'000'000ULL, "KB", kPerKb, 0, 2},
    {1'048'576ULL, "KB", kPerKb, 0, 3},
    {10'485'760ULL, "MB", kPerMb, 2, 3},
    {104'857'600ULL, "MB", kPerMb, 1, 3},
    {1'000'000'000ULL, "MB", kPerMb, 0, 3},
    {1'073'741'824ULL, "MB", kPerMb, 0, 4},
    {10'737'418'240ULL, "GB", kPerGb, 2, 4},
    {107'374'182'400ULL, "GB", kPerGb, 1, 4},
    {UINT64_MAX, "GB", kPerGb, 0, 4},
};

std::string Printf(const char* format, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

std::string FormatGroupedNumber(std::int32_t value) {
    if (value < 0) return std::to_string(value);
    return FormatGroupedCount(static_cast<std::uint64_t>(value));
}

std::string FormatGroupedCount(std::uint64_t value) {
    if (value <= 999 || value >= 1'000'000'000ULL) return std::to_string(value);
    return GroupDigits(value, value <= 999'999 ? 2 : 3);
}

std::string FormatByteSize(std::uint32_t bytes) { return FormatByteSize(static_cast<std::uint64_t>(bytes)); }

std::string FormatByteSize(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    const SizeRange* range = &kSizeRanges[0];
    while (bytes >= range->below && range->below != UINT64_MAX) ++range;
    // Single precision on purpose: 1048575 reads "1024 KB", not "1023.999 KB".
    float scaled = static_cast<float>(bytes);
    scaled *= range->scale;
    return Printf("%.*f %s (%s Bytes)", range->decimals, static_cast<double>(scaled), range->unit,
                  GroupDigits(bytes, range->groups).c_str());
}

std::string FormatTimeOfDay(Instant utcInstant, const TimeZone& zone) {
    const CalendarFields local = zone.ToLocal(utcInstant);
    return Printf("%02d:%02d:%02d", local.hour, local.minute, local.second);
}

std::string FormatFileDate(Instant utcInstant, const TimeZone& zone) {
    const CalendarFields local = zone.ToLocal(utcInstant);
    const std::string_view month = kMonthAbbreviationTable[static_cast<std::size_t>(local.month)];
    return Printf("%02d-%.*s-%04d  %02d:%02d:%02d", local.day, static_cast<int>(month.size()), month.data(),
                  local.year, local.hour, local.minute, local.second);
}

std::string FormatElapsedTime(Instant creation, Instant now) {
    // 64 bits: a 32-bit long would overflow after 24 days of running time.
    const long long ms = now > creation ? static_cast<long long>((now - creation).count() / 10'000) : 0;
    return Printf("%lld H. %lld Min. %lld Sec. %lld mSec.", ms / 3'600'000, ms % 3'600'000 / 60'000, ms % 60'000 / 1'000,
                  ms % 1'000);
}

std::string FormatCpuTime(Ticks duration) {
    const std::uint64_t secondOfDay = static_cast<std::uint64_t>(duration.count()) / 10'000'000ULL % 86'400ULL;
    return Printf("%u H. %u Min. %u Sec.", static_cast<unsigned>(secondOfDay / 3600),
                  static_cast<unsigned>(secondOfDay % 3600 / 60), static_cast<unsigned>(secondOfDay % 60));
}

}  // namespace qr
