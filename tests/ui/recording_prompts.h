#pragma once
// A stand-in for the message boxes: keeps the texts it was asked to show and
// answers the question for a database location with no answer.

#include <optional>
#include <string>
#include <vector>

#include "data/user_prompts.h"

namespace qr::test {

class RecordingPrompts : public UserPrompts {
public:
    void ShowMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    std::optional<std::string> AskDatabaseLocation() override { return std::nullopt; }
    std::vector<std::string> messages;
};

}  // namespace qr::test
