#pragma once
// How the process list orders its rows by a column.

#include <string>

namespace qr {

// List columns, in their standard order: the six every list shows, then
// those of the live list.
enum ProcessColumn {
    kIconColumn = 0,
    kNameColumn,
    kIdColumn,
    kBitnessColumn,
    kOwnerColumn,
    kPathColumn,
    kCpuColumn,
    kCpuTimeColumn,
    kWorkingSetColumn,
    kPrivateBytesColumn,
    kThreadsColumn,
    kParentIdColumn,
    kStartedColumn,
    kCommandLineColumn,
};
inline constexpr int kProcessColumnCount = 14;
// The six columns of every process list.
inline constexpr int kBasicColumnCount = 6;

// The header text of a column.
const char* ProcessColumnHeader(int column);
// Columns that hold a number: sorted by it, their texts right-aligned.
bool IsNumericColumn(int column);

// The value of a text's leading decimal digits; 0 when it has none.
long LeadingInteger(const std::string& text);

// Negative, zero or positive as a sorts before, with or after b in
// ascending order: names and paths ignore ASCII letter case; id, bitness
// and owner compare their leading integers.
int CompareColumnTexts(int column, const std::string& a, const std::string& b);

// The new direction after a header click on column while sorted by current.
bool AscendingAfterHeaderClick(int column, int current, bool ascending);

}  // namespace qr
