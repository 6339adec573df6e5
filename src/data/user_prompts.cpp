#include "data/user_prompts.h"

#include <iostream>

namespace qr {

void ConsolePrompts::ShowMessage(const std::string& text, MessageIcon) { std::cerr << text << '\n'; }

std::optional<std::string> ConsolePrompts::AskDatabaseLocation() { return std::nullopt; }

namespace {
UserPrompts*& PromptsSlot() {
    static UserPrompts* prompts = nullptr;
    return prompts;
}
}  // namespace

UserPrompts& CurrentPrompts() {
    static ConsolePrompts console;
    UserPrompts* prompts = PromptsSlot();
    return prompts ? *prompts : console;
}

void SetCurrentPrompts(UserPrompts* prompts) { PromptsSlot() = prompts; }

}  // namespace qr
