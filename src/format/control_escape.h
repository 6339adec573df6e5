#pragma once
// Text written on a line of output (standard output, standard error, the
// output pane) with its control characters escaped, so that a process name
// or a path cannot start a line of its own or send a terminal sequence:
// tab, line break and backslash as \t, \n and \\, every other C0 byte, ESC
// among them, and DEL as \xNN. Everything else, UTF-8 included, stays.

#include <iosfwd>
#include <string>
#include <string_view>

namespace qr {

void AppendControlEscaped(std::string& out, std::string_view text);
std::string ControlEscaped(std::string_view text);

// Writes text escaped, then the line break that ends the line.
void WriteEscapedLine(std::ostream& out, std::string_view text);

}  // namespace qr
