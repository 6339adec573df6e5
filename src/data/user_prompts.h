#pragma once
// How the persistence code speaks to the user. The windows implement this
// with message boxes and the location dialog; without a display the default
// below writes messages to standard error and answers Cancel.

#include <optional>
#include <string>

namespace qr {

enum class MessageIcon { Information, Exclamation, Error };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
    // Runs the database location dialog; the chosen path on OK.
    virtual std::optional<std::string> AskDatabaseLocation() = 0;
};

// Standard error and Cancel: the command line and the tests.
class ConsolePrompts : public UserPrompts {
public:
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> AskDatabaseLocation() override;
};

// The prompts in force (ConsolePrompts until the windows install theirs).
UserPrompts& CurrentPrompts();
void SetCurrentPrompts(UserPrompts* prompts);  // null restores the console

}  // namespace qr
