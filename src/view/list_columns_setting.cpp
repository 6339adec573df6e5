#include "view/list_columns_setting.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "ui/process_sort.h"

namespace qr {

namespace {

int ColumnNamed(std::string_view name) {
    for (int c = 0; c < kProcessColumnCount; ++c)
        if (name == ProcessColumnHeader(c)) return c;
    return -1;
}

}  // namespace

ListColumns DefaultListColumns() {
    return {{kIconColumn, kNameColumn, kIdColumn, kBitnessColumn, kOwnerColumn, kPathColumn, kCpuColumn,
             kWorkingSetColumn},
            {}};
}

ListColumns ParseListColumns(const std::string& text) {
    ListColumns columns;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view item = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::size_t equals = item.rfind('=');
        const int column = ColumnNamed(item.substr(0, equals));
        if (column < 0 || std::find(columns.shown.begin(), columns.shown.end(), column) != columns.shown.end())
            continue;
        columns.shown.push_back(column);
        if (equals == std::string_view::npos) continue;
        const std::string_view digits = item.substr(equals + 1);
        int width = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
        if (ec == std::errc() && ptr == digits.data() + digits.size() && width > 0 && width <= 10000)
            columns.widths[column] = width;
    }
    if (columns.shown.empty()) return DefaultListColumns();
    return columns;
}

std::string FormatListColumns(const ListColumns& columns) {
    std::string text;
    for (int column : columns.shown) {
        if (!text.empty()) text += ';';
        text += ProcessColumnHeader(column);
        text += '=';
        const auto width = columns.widths.find(column);
        text += std::to_string(width == columns.widths.end() ? 0 : width->second);
    }
    return text;
}

}  // namespace qr
