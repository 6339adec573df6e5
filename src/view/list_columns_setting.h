#pragma once
// The process list's columns as the "ListColumns" setting keeps them: the
// shown columns in display order with their widths, as
// "Process Name=140;Process Id=70;..." (a width of 0: sized to content).
// No toolkit.

#include <map>
#include <string>
#include <vector>

namespace qr {

inline constexpr const char* kListColumnsSetting = "ListColumns";
// Whether the list shows each process under its parent (a number, 1 or 0).
inline constexpr const char* kProcessTreeSetting = "ProcessTree";

struct ListColumns {
    std::vector<int> shown;     // columns in display order
    std::map<int, int> widths;  // column -> pixels, for those the user sized
};

// The six basic columns, "CPU %" and "Working Set".
ListColumns DefaultListColumns();
// Reads the setting; unknown names and repeated ones are skipped, and a
// text that names no column at all gives the default.
ListColumns ParseListColumns(const std::string& text);
std::string FormatListColumns(const ListColumns& columns);

}  // namespace qr
