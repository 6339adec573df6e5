#pragma once
// The rows the kill command acts on, read once before the first kill so that
// a list refilled meanwhile (while a confirmation is on screen) changes
// nothing about which processes are killed.

#include <cstdint>
#include <string>
#include <vector>

namespace qr {

struct KillTarget {
    long row = 0;
    std::uint32_t processId = 0;
};

struct SelectedRow {
    long row = 0;
    std::string idText;  // the row's "Process Id" cell
};

// One target per selected row, top to bottom; a row without a process id
// (no leading digits, or 0) is left out.
std::vector<KillTarget> KillTargetsFrom(const std::vector<SelectedRow>& rows);

// Where the selection lands after the kill's refresh: the row of the last
// selected process, 0 when none was selected.
long RowAfterKill(const std::vector<SelectedRow>& rows);

}  // namespace qr
