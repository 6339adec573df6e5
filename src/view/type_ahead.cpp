#include "view/type_ahead.h"

#include <cctype>

namespace qr {

std::optional<int> ChooseTypeAheadRow(TypeAheadState& state, int key, const std::vector<std::string>& names) {
    if (key < 'A' || key > 'Z') return std::nullopt;
    state.keyRepeat = key == state.lastKey ? state.keyRepeat + 1 : 0;
    state.lastKey = key;

    int matches = 0;
    for (std::size_t row = 0; row < names.size(); ++row) {
        const std::string& name = names[row];
        if (name.empty() || std::toupper(static_cast<unsigned char>(name[0])) != key) continue;
        if (matches == state.keyRepeat) return static_cast<int>(row);
        ++matches;
    }
    return std::nullopt;
}

}  // namespace qr
