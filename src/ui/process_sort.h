#pragma once
// How the process list orders its rows by a column.

#include <string>

namespace qr {

// List columns, in display order.
enum ProcessColumn { kIconColumn = 0, kNameColumn, kIdColumn, kBitnessColumn, kOwnerColumn, kPathColumn };
inline constexpr int kProcessColumnCount = 6;

// The value of a text's leading decimal digits; 0 when it has none.
long LeadingInteger(const std::string& text);

// Negative, zero or positive as a sorts before, with or after b in
// ascending order: names and paths ignore ASCII letter case; id, bitness
// and owner compare their leading integers.
int CompareColumnTexts(int column, const std::string& a, const std::string& b);

// The new direction after a header click on column while sorted by current.
bool AscendingAfterHeaderClick(int column, int current, bool ascending);

}  // namespace qr
