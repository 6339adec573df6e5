#include "data/user_prompts.h"

#include <iostream>

#include "format/control_escape.h"

namespace qr {

ConsolePrompts::ConsolePrompts() : err_(std::cerr) {}

// A message is one line on standard error: its own line breaks are escaped
// with the rest, so a name or path inside it cannot start a line.
void ConsolePrompts::ShowMessage(const std::string& text, MessageIcon) {
    WriteEscapedLine(err_, text);
    err_ << std::flush;
}

std::optional<std::string> ConsolePrompts::AskDatabaseLocation() {
    err_ << "Velmor Quietreaper: no database was found where the settings point (DataPath, DataDir), and the "
            "window that asks for its location is not shown here; events are not stored. "
            "\"quietreaper --install\" creates the database.\n"
         << std::flush;
    return std::nullopt;
}

}  // namespace qr
