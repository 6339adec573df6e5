// The system's message texts carry no line break at their end, so a line
// of output or an event row made from one stays one line.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/message_text.h"
#include "platform/platform.h"

namespace qr::test {
namespace {

TEST(MessageText, TrailingWhiteSpaceGoesAndTheRestStays) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"Access is denied.\r\n", "Access is denied."},
        {"Not found\n", "Not found"},
        {"Blanks and breaks \t\r\n \v\f", "Blanks and breaks"},
        {"  leading blanks stay", "  leading blanks stay"},
        {"first line\r\nsecond line\r\n", "first line\r\nsecond line"},
        {"Permission denied", "Permission denied"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::WithoutTrailingWhiteSpace(c.text), c.trimmed) << c.text;
}

// Every text of the system's own table, as a failed kill or write shows it.
TEST(MessageText, TheSystemsErrorTextsEndInTheirLastWord) {
    const auto system = platform::CreateSystemPlatform();
    // The codes of a gone process and of a value longer than its buffer.
#ifdef _WIN32
    std::vector<platform::ErrorCode> codes{87, 234};
#else
    std::vector<platform::ErrorCode> codes{ESRCH, EMSGSIZE};
#endif
    for (platform::ErrorCode code = 1; code <= 120; ++code) codes.push_back(code);
    for (const platform::ErrorCode code : codes) {
        const std::string text = system->roles().facts.errorText(code);
        if (text.empty()) continue;  // a code the system has no text for
        EXPECT_EQ(text, platform::WithoutTrailingWhiteSpace(text)) << code;
        EXPECT_EQ(text.find('\n'), std::string::npos) << code << ": " << text;
    }
}

}  // namespace
}  // namespace qr::test
