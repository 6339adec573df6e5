#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "format/time_zone.h"
#include "format/variant_value.h"

namespace qr {
namespace {

std::string Printf(const char* format, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Currency in 1/10,000 units as the system's string conversion gives it: no
// trailing zeros and no decimal point for whole amounts.
std::string CurrencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10'000);
    std::string fraction = Printf("%04u", static_cast<unsigned>(magnitude % 10'000));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

// A date as days since 1899-12-30; for days before it the fraction still
// counts forward from midnight (-1.25 is 1899-12-29 06:00).
std::string DateText(double days) {
    // The system converts dates of the years 100 to 9999 only.
    if (!(days >= -657'434.0 && days < 2'958'466.0)) return {};
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    std::int64_t ms = std::llround(fraction * 86'400'000.0);
    std::int64_t dayNumber = static_cast<std::int64_t>(whole);
    if (ms >= 86'400'000) {  // the fraction rounded up to the next midnight
        ms -= 86'400'000;
        dayNumber += days < 0 ? -1 : 1;
    }
    constexpr std::int64_t kDaysFrom1899To1970 = 25'569;
    const std::int64_t unixSeconds = (dayNumber - kDaysFrom1899To1970) * 86'400 + ms / 1'000;
    const Instant instant(Ticks(unixSeconds * 10'000'000 + (ms % 1'000) * 10'000));
    const CalendarFields f = InstantToCalendar(instant);
    return Printf("%02d-%02d-%04d %d:%02d:%02d.%03d", f.day, f.month, f.year, f.hour, f.minute, f.second,
                  f.millisecond);
}

}  // namespace

void VariantToText(const VariantValue& value, std::string& target) {
    if (value.isArray) return;
    switch (value.type) {
        case VariantType::I1:
        case VariantType::I2:
        case VariantType::I4:
            target = Printf("%d", static_cast<int>(value.integer));
            break;
        case VariantType::UI1:
        case VariantType::UI2:
        case VariantType::UI4:
            target = Printf("%u", static_cast<unsigned>(value.unsignedValue));
            break;
        case VariantType::I8:
            target = Printf("%lld", static_cast<long long>(value.integer));
            break;
        case VariantType::UI8:
            target = Printf("%llu", static_cast<unsigned long long>(value.unsignedValue));
            break;
        case VariantType::R4:
        case VariantType::R8:
            target = Printf("%.*f", 2, static_cast<double>(static_cast<float>(value.real)));
            break;
        case VariantType::Bool:
            target = Printf("%d", value.integer != 0 ? 1 : 0);
            break;
        case VariantType::Currency:
            target = CurrencyText(value.integer);
            break;
        case VariantType::Date:
            target = DateText(value.real);
            break;
        case VariantType::String:
            target = value.text;
            break;
        default:
            target.clear();
            break;
    }
}

}  // namespace qr
