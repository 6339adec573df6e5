// Grouped numbers and byte sizes: every range of the rule and the counts on
// both sides of each boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "format/value_format.h"

namespace qr {
namespace {

TEST(FormatGroupedNumber, GroupsOnlyBetweenOneThousandAndOneBillion) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {-123456, "-123456"},  // negative values are never grouped
        {-5, "-5"},
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {1234, "1.234"},
        {123456, "123.456"},
        {999999, "999.999"},
        {1000000, "1.000.000"},
        {1002003, "1.002.003"},
        {999999999, "999.999.999"},
        {1000000000, "1000000000"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGroupedNumber(c.value), c.text) << c.value;
}

TEST(FormatGroupedCount, FollowsTheSameRuleBeyondThirtyTwoBits) {
    EXPECT_EQ(FormatGroupedCount(999), "999");
    EXPECT_EQ(FormatGroupedCount(45678), "45.678");
    EXPECT_EQ(FormatGroupedCount(999999999), "999.999.999");
    EXPECT_EQ(FormatGroupedCount(5000000000ULL), "5000000000");
}

struct SizeCase {
    std::uint64_t bytes;
    const char* text;
};

// Cases the 32-bit and the 64-bit forms must agree on.
constexpr SizeCase kSizeCases[] = {
    {0, "0 bytes"},
    {1, "1 bytes"},
    {1023, "1023 bytes"},
    {1024, "1.00 KB (1.024 Bytes)"},
    {10239, "10.00 KB (10.239 Bytes)"},
    {10240, "10.0 KB (10.240 Bytes)"},
    {102399, "100.0 KB (102.399 Bytes)"},
    {102400, "100 KB (102.400 Bytes)"},
    {999999, "977 KB (999.999 Bytes)"},
    {1000000, "977 KB (1.000.000 Bytes)"},
    {1048575, "1024 KB (1.048.575 Bytes)"},
    {1048576, "1.00 MB (1.048.576 Bytes)"},
    {10485759, "10.00 MB (10.485.759 Bytes)"},
    {10485760, "10.0 MB (10.485.760 Bytes)"},
    {104857599, "100.0 MB (104.857.599 Bytes)"},
    {104857600, "100 MB (104.857.600 Bytes)"},
    {999999999, "954 MB (999.999.999 Bytes)"},
    {1000000000, "954 MB (1.000.000.000 Bytes)"},
    {1073741823, "1024 MB (1.073.741.823 Bytes)"},
    {1073741824, "1.00 GB (1.073.741.824 Bytes)"},
    {4294967295ULL, "4.00 GB (4.294.967.295 Bytes)"},
    // Scaled in single precision: double precision would give 84.3 and 2.16.
    {88342530, "84.2 MB (88.342.530 Bytes)"},
    {2313913673ULL, "2.15 GB (2.313.913.673 Bytes)"},
};

TEST(FormatByteSize, ThirtyTwoBitForm) {
    for (const auto& c : kSizeCases) {
        EXPECT_EQ(FormatByteSize(static_cast<std::uint32_t>(c.bytes)), c.text) << c.bytes;
    }
}

TEST(FormatByteSize, SixtyFourBitFormAgreesAndGoesOn) {
    for (const auto& c : kSizeCases) EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
    const SizeCase beyond[] = {
        {4294967296ULL, "4.00 GB (4.294.967.296 Bytes)"},
        {10737418239ULL, "10.00 GB (10.737.418.239 Bytes)"},
        {10737418240ULL, "10.0 GB (10.737.418.240 Bytes)"},
        {107374182399ULL, "100.0 GB (107.374.182.399 Bytes)"},
        {107374182400ULL, "100 GB (107.374.182.400 Bytes)"},
        // The leading group takes every remaining digit from 10^12 up.
        {1234567890123ULL, "1150 GB (1234.567.890.123 Bytes)"},
    };
    for (const auto& c : beyond) EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace qr
