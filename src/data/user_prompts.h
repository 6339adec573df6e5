#pragma once
// How the program speaks to the user and asks: message boxes and the
// database location dialog in the windowed run; without a display the
// console prompts below write messages to standard error and answer Cancel.
// Whoever must ask is handed the prompts by reference.

#include <iosfwd>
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

// Standard error and Cancel: the command line and the tests. A question is
// answered Cancel after saying on err what would have been asked.
class ConsolePrompts : public UserPrompts {
public:
    ConsolePrompts();
    explicit ConsolePrompts(std::ostream& err) : err_(err) {}
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> AskDatabaseLocation() override;

private:
    std::ostream& err_;
};

}  // namespace qr
