#include "format/scan_frequency_table.h"

#include <algorithm>

namespace qr {

const std::array<ScanFrequency, kScanFrequencyCount>& ScanFrequencyTable() {
    static constexpr std::array<ScanFrequency, kScanFrequencyCount> table{{
        {1, "1 Sec."},         {2, "2 Sec."},         {3, "3 Sec."},         {4, "4 Sec."},
        {5, "5 Sec."},         {6, "6 Sec."},         {7, "7 Sec."},         {8, "8 Sec."},
        {9, "9 Sec."},         {10, "10 Sec."},       {11, "11 Sec."},       {12, "12 Sec."},
        {13, "13 Sec."},       {14, "14 Sec."},       {15, "15 Sec."},       {20, "20 Sec."},
        {25, "25 Sec."},       {30, "30 Sec."},       {35, "35 Sec."},       {40, "40 Sec."},
        {45, "45 Sec."},       {50, "50 Sec."},       {55, "55 Sec."},       {60, "1 Min."},
        {120, "2 Min."},       {180, "3 Min."},       {240, "4 Min."},       {300, "5 Min."},
        {360, "6 Min."},       {420, "7 Min."},       {480, "8 Min."},       {540, "9 Min."},
        {600, "10 Min."},      {900, "15 Min."},      {1200, "20 Min."},     {1500, "25 Min."},
        {1800, "30 Min."},     {2100, "35 Min."},     {2400, "40 Min."},     {2700, "45 Min."},
        {3000, "50 Min."},     {3300, "55 Min."},     {3600, "1 Hour"},      {7200, "2 Hours"},
        {10800, "3 Hours"},    {14400, "4 Hours"},    {18000, "5 Hours"},    {21600, "6 Hours"},
        {25200, "7 Hours"},    {28800, "8 Hours"},    {32400, "9 Hours"},    {36000, "10 Hours"},
        {39600, "11 Hours"},   {43200, "12 Hours"},   {64800, "18 Hours"},   {86400, "24 Hours"},
    }};
    return table;
}

int ScanFrequencyIndex(std::int32_t seconds) {
    const auto& table = ScanFrequencyTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].seconds == seconds) return static_cast<int>(i);
    return kDefaultScanFrequencyIndex;
}

std::int32_t ScanFrequencySeconds(int index) {
    if (index < 0 || index >= static_cast<int>(kScanFrequencyCount)) return 60;
    return ScanFrequencyTable()[static_cast<std::size_t>(index)].seconds;
}

std::int32_t ClampScanFrequency(std::int32_t seconds) {
    return std::clamp(seconds, kShortestScanFrequency, kLongestScanFrequency);
}

}  // namespace qr
