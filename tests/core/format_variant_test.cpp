// The text of each kind of service property value.
#include <gtest/gtest.h>

#include <limits>

#include "format/variant_value.h"

namespace qr {
namespace {

TEST(VariantToText, TextByType) {
    const struct {
        VariantValue value;
        const char* text;
    } cases[] = {
        {VariantValue::Signed(VariantType::I1, -5), "-5"},
        {VariantValue::Signed(VariantType::I2, -32768), "-32768"},
        {VariantValue::Signed(VariantType::I4, std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {VariantValue::Unsigned(VariantType::UI1, 255), "255"},
        {VariantValue::Unsigned(VariantType::UI4, 4294967295u), "4294967295"},
        {VariantValue::Signed(VariantType::I8, std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {VariantValue::Unsigned(VariantType::UI8, std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {VariantValue::Real(VariantType::R4, 3.14159), "3.14"},
        // Narrowed to single precision first: 0.125 then rounds to even.
        {VariantValue::Real(VariantType::R8, 0.125000001), "0.12"},
        {VariantValue::Boolean(true), "1"},
        {VariantValue::Boolean(false), "0"},
        {VariantValue::Signed(VariantType::Currency, 125000), "12.5"},
        {VariantValue::Signed(VariantType::Currency, -10000), "-1"},
        {VariantValue::Signed(VariantType::Currency, 1), "0.0001"},
        {VariantValue::Real(VariantType::Date, 43895.5859375), "05-03-2020 14:03:45.000"},
        {VariantValue::Real(VariantType::Date, -1.25), "29-12-1899 6:00:00.000"},
        {VariantValue::Real(VariantType::Date, 1e300), ""},
        {VariantValue::String("ssh.service"), "ssh.service"},
        {VariantValue{}, ""},
        {VariantValue::Signed(VariantType::Null, 1), ""},
        {VariantValue::Signed(VariantType::Other, 1), ""},
    };
    for (const auto& c : cases) {
        std::string text = "previous";
        VariantToText(c.value, text);
        EXPECT_EQ(text, c.text) << static_cast<int>(c.value.type);
    }
}

TEST(VariantToText, ArrayLeavesThePreviousText) {
    VariantValue names = VariantValue::String("a");
    names.isArray = true;
    std::string text = "previous";
    VariantToText(names, text);
    EXPECT_EQ(text, "previous");
}

}  // namespace
}  // namespace qr
