#include "data/user_prompts.h"

#include <iostream>

namespace qr {

void ConsolePrompts::ShowMessage(const std::string& text, MessageIcon) { std::cerr << text << '\n'; }

std::optional<std::string> ConsolePrompts::AskDatabaseLocation() { return std::nullopt; }

}  // namespace qr
