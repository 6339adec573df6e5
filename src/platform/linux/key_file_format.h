#pragma once
// The text form of a settings key file: one value per line,
//   TYPE NAME=VALUE
// with TYPE the value's type number and NAME and VALUE the raw bytes,
// escaped so that any byte (newline, '=', NUL) survives: \\ \= \n \r \t \0
// and \xHH. Lines starting with '#' are comments. A line that does not
// parse, or the last line when it lacks its newline (a file cut short), is
// skipped, so the other values stay readable.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_key.h"

namespace qr::platform::linux_impl {

// The type numbers of the file, kept as written: a value of a type this
// program does not know survives the rewrite of the others.
inline constexpr std::uint32_t kTextType = 1;
inline constexpr std::uint32_t kExpandableTextType = 2;
inline constexpr std::uint32_t kNumberType = 4;

struct StoredValue {
    std::uint32_t type = kTextType;
    std::string bytes;
};

std::uint32_t typeNumber(ValueKind kind);
// An unknown number reads as text.
ValueKind kindOf(std::uint32_t type);

struct NamedSetting {
    std::string name;
    StoredValue value;
};

std::string encodeKeyFile(const std::vector<NamedSetting>& values);
// Values in file order; a name given twice keeps its last value.
std::vector<NamedSetting> decodeKeyFile(std::string_view text);

// Replaces the value called name, or appends it.
void putSetting(std::vector<NamedSetting>& values, const std::string& name, const StoredValue& value);

}  // namespace qr::platform::linux_impl
