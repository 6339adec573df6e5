#pragma once
// Keyboard selection in the process list: a letter picks the next process
// whose name starts with it, counting from the top, without wrapping.

#include <optional>
#include <string>
#include <vector>

namespace qr {

struct TypeAheadState {
    int lastKey = -1;
    int keyRepeat = 0;
};

// key is a key code; only 'A'..'Z' count (others return nothing and leave
// the state alone). names are the "Process Name" texts in row order.
// Returns the row to select, or nothing when no such row is left.
std::optional<int> ChooseTypeAheadRow(TypeAheadState& state, int key, const std::vector<std::string>& names);

}  // namespace qr
