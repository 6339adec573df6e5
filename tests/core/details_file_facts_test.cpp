// What the file data page adds below its text: the machine's facts about
// the file, every value shown as text whatever signs and letters it holds.
#include <gtest/gtest.h>

#include "details/file_facts_section.h"

namespace qr {
namespace {

TEST(FileFactsSection, ValuesAreShownAsTextWhateverTheyHold) {
    struct Case {
        std::string text;
        std::string html;
    } cases[] = {
        {"coreutils 9.1-1", "coreutils 9.1-1"},
        {"<script>alert('x')</script> & \"more\"", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;"},
        {"first line\nsecond\r\n\nnext paragraph", "first line<br>second<br><br>next paragraph"},
        // UTF-8 as the letters it stands for, in any character set.
        {"Jos\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80", "Jos&#233; &#8212; &#128512;"},
        // Bytes that are no UTF-8 (a code page's letters) stay those letters;
        // a sequence cut short or too long for its code point is no UTF-8.
        {"caf\xE9", "caf&#233;"},
        {"\xE2\x80", "&#226;&#128;"},
        {"\xC0\xAF", "&#192;&#175;"},
        {"\xED\xA0\x80", "&#237;&#160;&#128;"},
    };
    for (const Case& c : cases) EXPECT_EQ(FactAsHtml(c.text), c.html) << c.text;
}

TEST(FileFactsSection, ThePartComesBeforeThePagesEndWithTheHomepageAsALink) {
    const platform::FileFacts facts{
        "Debian package",
        {{"Package", "tool"}, {"Homepage", "https://tool.example.org/a?b=1&c=2"}, {"Summary", "http://x y"}}};
    const std::string page = "<html><body>\r\n<p>No Information</p>\r\n</body></html> \r\n";
    const std::string shown = WithFileFacts(page, facts);
    const std::size_t part = shown.find(kFileFactsHeading);
    ASSERT_NE(part, std::string::npos);
    EXPECT_EQ(shown.substr(0, shown.find("<h3")), "<html><body>\r\n<p>No Information</p>\r\n");
    EXPECT_EQ(shown.substr(shown.size() - 17), "</body></html> \r\n");
    EXPECT_NE(shown.find("<tr><td valign='top'><b>Package:</b></td><td>tool</td></tr>"), std::string::npos);
    EXPECT_NE(shown.find("<a href='https://tool.example.org/a?b=1&amp;c=2'>https://tool.example.org/a?b=1&amp;c=2</a>"),
              std::string::npos)
        << shown;
    // An address with a blank in it is no link.
    EXPECT_NE(shown.find("<td>http://x y</td>"), std::string::npos) << shown;
    // A page without its end tags gets the part at its end.
    EXPECT_EQ(WithFileFacts("text", facts).rfind("text", 0), 0u);
}

}  // namespace
}  // namespace qr
