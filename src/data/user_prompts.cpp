#include "data/user_prompts.h"

#include <iostream>

namespace qr {

ConsolePrompts::ConsolePrompts() : err_(std::cerr) {}

void ConsolePrompts::ShowMessage(const std::string& text, MessageIcon) { err_ << text << '\n' << std::flush; }

std::optional<std::string> ConsolePrompts::AskDatabaseLocation() {
    err_ << "Velmor Quietreaper: no database was found where the settings point (DataPath, DataDir), and the "
            "window that asks for its location is not shown here; events are not stored. "
            "\"quietreaper --install\" creates the database.\n"
         << std::flush;
    return std::nullopt;
}

}  // namespace qr
