#pragma once
// What database work has to tell the user, handed back to the caller: lines
// for the output pane and texts for message boxes. The caller shows them
// through the output target and the prompts it was given.

#include <string>
#include <vector>

#include "data/user_prompts.h"

namespace qr {

class OutputTarget;

struct UserMessage {
    std::string text;
    MessageIcon icon = MessageIcon::Information;
    bool operator==(const UserMessage&) const = default;
};

struct UserNotices {
    std::vector<std::string> outputLines;  // not indented, in order
    std::vector<UserMessage> messages;     // message boxes, in order

    bool empty() const { return outputLines.empty() && messages.empty(); }
    void Append(const UserNotices& other);
    // Output lines first (they were written before any box was shown).
    void Deliver(OutputTarget& output, UserPrompts& prompts) const;
};

}  // namespace qr
