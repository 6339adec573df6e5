#pragma once
// The text form of a settings key file: one value per line,
//   TYPE NAME=VALUE
// with TYPE the registry type number and NAME and VALUE the raw bytes,
// escaped so that any byte (newline, '=', NUL) survives: \\ \= \n \r \t \0
// and \xHH. Lines starting with '#' are comments. A line that does not
// parse, or the last line when it lacks its newline (a file cut short), is
// skipped, so the other values stay readable.

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qr::platform::linux_impl {

struct NamedSetting {
    std::string name;
    SettingValue value;
};

std::string encodeKeyFile(const std::vector<NamedSetting>& values);
// Values in file order; a name given twice keeps its last value.
std::vector<NamedSetting> decodeKeyFile(std::string_view text);

// Replaces the value called name, or appends it.
void putSetting(std::vector<NamedSetting>& values, const std::string& name, const SettingValue& value);

}  // namespace qr::platform::linux_impl
