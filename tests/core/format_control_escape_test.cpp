// The escaping of every line of output: control bytes become visible
// escapes, everything else (UTF-8 included) stays as it is.
#include <gtest/gtest.h>

#include <sstream>

#include "format/control_escape.h"

namespace qr::test {
namespace {

TEST(ControlEscape, ControlBytesAreWrittenAsEscapesAndTheRestStays) {
    const struct {
        std::string text;
        const char* escaped;
    } cases[] = {
        {"plain name.exe", "plain name.exe"},
        {"tab\tline\nback\\slash", "tab\\tline\\nback\\\\slash"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"cr\r\nlf", "cr\\x0d\\nlf"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"del\x7f unit\x1f", "del\\x7f unit\\x1f"},
        {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ControlEscaped(c.text), c.escaped) << c.escaped;

    std::ostringstream out;
    WriteEscapedLine(out, "one\ntwo");
    EXPECT_EQ(out.str(), "one\\ntwo\n");
}

}  // namespace
}  // namespace qr::test
