#include "data/user_prompts.h"

#include <iostream>

#include "format/control_escape.h"

namespace qr {

// A message is one line on standard error: its own line breaks are escaped
// with the rest, so a name or path inside it cannot start a line.
void ConsolePrompts::ShowMessage(const std::string& text, MessageIcon) { WriteEscapedLine(std::cerr, text); }

std::optional<std::string> ConsolePrompts::AskDatabaseLocation() { return std::nullopt; }

}  // namespace qr
