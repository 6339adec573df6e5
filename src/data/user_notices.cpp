#include "data/user_notices.h"

#include "report/reporting.h"

namespace qr {

void UserNotices::Append(const UserNotices& other) {
    outputLines.insert(outputLines.end(), other.outputLines.begin(), other.outputLines.end());
    messages.insert(messages.end(), other.messages.begin(), other.messages.end());
}

void UserNotices::Deliver(OutputTarget& output, UserPrompts& prompts) const {
    for (const std::string& line : outputLines) output.AddOutputLine(line, false);
    for (const UserMessage& message : messages) prompts.ShowMessage(message.text, message.icon);
}

}  // namespace qr
