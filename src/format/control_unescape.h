#pragma once
// The reader's side of format/control_escape.h: \t, \n, \\ and \xHH (either
// case of hex digit) give back the bytes they stand for; every other byte
// stays. A backslash that starts none of these makes the text unreadable.

#include <optional>
#include <string>
#include <string_view>

namespace qr {

std::optional<std::string> ControlUnescaped(std::string_view text);

}  // namespace qr
