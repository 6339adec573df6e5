#pragma once
// The scan frequencies a data set may have: 56 entries from one second to a
// day, with the texts the data set editor shows for them.

#include <array>
#include <cstdint>

namespace qr {

struct ScanFrequency {
    std::int32_t seconds;
    const char* text;
};

inline constexpr std::size_t kScanFrequencyCount = 56;
// The entry selected for a frequency that is not in the table ("1 Min.").
inline constexpr int kDefaultScanFrequencyIndex = 23;
inline constexpr std::int32_t kShortestScanFrequency = 1;
inline constexpr std::int32_t kLongestScanFrequency = 86400;

const std::array<ScanFrequency, kScanFrequencyCount>& ScanFrequencyTable();

// The table index of a frequency; kDefaultScanFrequencyIndex when absent.
int ScanFrequencyIndex(std::int32_t seconds);
// The seconds of a table index; 60 for no selection (-1) or an index outside.
std::int32_t ScanFrequencySeconds(int index);
// A stored frequency brought into the table's range (a data set edited by
// hand may hold 0, a negative or a huge value).
std::int32_t ClampScanFrequency(std::int32_t seconds);

}  // namespace qr
