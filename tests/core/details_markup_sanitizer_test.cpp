// What is taken out of downloaded markup before a browser engine sees it:
// hostile markup in the spellings engines accept (case, broken quoting,
// references, escapes, comments, broken tags), and harmless markup that
// keeps its meaning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details/markup_sanitizer.h"
#include "details/markup_values.h"
#include "details/site_pages.h"

namespace qr {
namespace {

using namespace std::string_literals;

struct MarkupCase {
    const char* what;
    std::string html;
    std::string kept;
};

// Text written anew is read by a browser the way it was read here: writing
// it anew once more changes nothing.
void ExpectWrittenAnew(const std::vector<MarkupCase>& cases) {
    for (const MarkupCase& row : cases) {
        SCOPED_TRACE(row.what);
        const std::string kept = SanitizeMarkup(row.html);
        EXPECT_EQ(kept, row.kept);
        EXPECT_EQ(SanitizeMarkup(kept), kept) << "read differently once written";
    }
}

TEST(MarkupSanitizer, ElementsThatRunOrEmbedGoWithTheTextTheyHide) {
    ExpectWrittenAnew({
        {"script", "a<script>alert(1)</script>b", "ab"},
        {"script in capitals with a source", "<SCRIPT type=\"text/javascript\" SRC=x.js></SCRIPT>b", "b"},
        {"end tag with a space and capitals", "<script>x</SCRIPT >y", "y"},
        {"a longer name does not end it", "<script>a</scriptx>b</script>c", "c"},
        {"script left open", "a<script>alert(1)", "a"},
        {"self-closed script still holds text", "<script/>alert(1)</script>b", "b"},
        {"script name cut by another tag", "<scr<script>ipt>alert(1)</script>", "ipt>alert(1)"},
        {"NUL inside the name", "<scr\0ipt>alert(1)</scr\0ipt>"s, "alert(1)"},
        {"iframe", "<iframe src=\"http://x.example/\">fallback</iframe>after", "after"},
        {"iframe with a document of its own", "<iframe srcdoc=\"<script>x</script>\"></iframe>", ""},
        {"plug-ins keep their fallback text",
         "<object data=\"x.swf\"><param name=a value=b><embed src=\"x.swf\">fallback</object><applet code=x>"
         "</applet>",
         "fallback"},
        {"frames", "<frameset><frame src=\"x\"><noframes>no frames</noframes></frameset>", ""},
        {"base address", "<base href=\"http://elsewhere.example/\">", ""},
        {"linked style sheet", "<link rel=stylesheet href=x.css>", ""},
        {"form and its fields",
         "<form action=\"javascript:x\"><input type=image src=x><button>go</button><select><option>one</select>"
         "<textarea>typed</textarea><isindex action=x></form>",
         "goone"},
        {"svg with its script", "<svg onload=alert(1)><script>x</script><circle r=1 /></svg>", ""},
        {"math", "<math><mi xlink:href=\"javascript:x\">m</mi></math>", "m"},
        {"noscript text", "<noscript><p>without script</p></noscript>", ""},
        {"data island", "<xml id=x><c><![CDATA[<img src=x onerror=y>]]></c></xml>", ""},
        {"template", "<template><img src=x onerror=y></template>t", "t"},
        {"sound and marquee", "<bgsound src=x.wav><marquee onstart=x>m</marquee>", "m"},
    });
}

TEST(MarkupSanitizer, CommentsAndDeclarationsGo) {
    ExpectWrittenAnew({
        {"comment holding a script", "a<!-- <script>x</script> -->b", "ab"},
        {"conditional comment", "<!--[if IE]><script>x</script><![endif]-->b", "b"},
        {"revealed conditional markup", "<![if !IE]><b>x</b><![endif]>", "<b>x</b>"},
        {"comment closed at once", "<!-->a<!--->b", "ab"},
        {"comment closed with --!>", "<!-- x --!>a", "a"},
        {"a dash pair without > goes on", "<!-- x -- > <script>y</script> -->a", "a"},
        {"comment left open", "a<!-- <script>x</script>", "a"},
        {"processing instructions", "<?import namespace=\"t\" implementation=\"#default#time2\">b<?xml:namespace prefix=t>",
         "b"},
        {"bogus end tags", "a</ x></>b</3>", "ab"},
        {"document type stays", "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN'>x",
         "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN'>x"},
        {"broken document type", "<!doctype <script>x", "x"},
    });
}

TEST(MarkupSanitizer, OnlyHarmlessAttributesStay) {
    ExpectWrittenAnew({
        {"event attribute", "<img src=x onerror=alert(1)>", "<img src=\"x\">"},
        {"event attributes in any case", "<IMG SRC=\"x\" ONERROR=\"alert(1)\" OnLoad='y'>", "<img src=\"x\">"},
        {"a slash before the name", "<b/onclick=alert(1)>x</b>", "<b>x</b>"},
        {"a name that begins with =", "<b =onclick=x>y</b>", "<b>y</b>"},
        {"pragma", "<meta http-equiv=\"refresh\" content=\"0;url=http://elsewhere.example/\">",
         "<meta content=\"0;url=http://elsewhere.example/\">"},
        {"character set", "<meta charset=utf-7>+ADw-b+AD4-", "<meta>+ADw-b+AD4-"},
        {"data binding", "<span datasrc=#x datafld=y dataformatas=html>s</span>", "<span>s</span>"},
        {"quote inside another quote", "<p title='a\"b' class=x>", "<p title=\"a&quot;b\" class=\"x\">"},
        {"backticks read as quotes", "<p title=`x` onmouseover=y>", "<p title=\"&#96;x&#96;\">"},
        {"quote inside an unquoted value", "<p title=a\"onclick=b>", "<p title=\"a&quot;onclick=b\">"},
        {"signs of markup inside a value", "<p title='<script>'>", "<p title=\"&lt;script&gt;\">"},
        {"the first of two names counts", "<a href=\"javascript:x\" href=\"http://ok.example/\">l</a>", "<a>l</a>"},
        {"the second of two names is not written", "<a href=\"http://ok.example/\" href=\"javascript:x\">l</a>",
         "<a href=\"http://ok.example/\">l</a>"},
        {"value without quotes up to the end", "<td width=10 nowrap>", "<td width=\"10\" nowrap>"},
        {"tag cut off by the end of the text", "a<img src=x onerror=alert(1)", "a"},
        {"quoted value cut off by the end of the text", "a<p title=\"x>b", "a"},
    });
}

TEST(MarkupSanitizer, ScriptAddressesAndScriptStylesGo) {
    ExpectWrittenAnew({
        {"script link", "<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"script link without quotes", "<a href=javascript:alert(1)>x</a>", "<a>x</a>"},
        {"picture from a data address", "<img src=\"data:image/svg+xml,<svg onload=x>\">", "<img>"},
        {"background from a script address", "<table background=\"vbscript:x\"><td>c</table>",
         "<table><td>c</table>"},
        {"script style", "<p style=\"width:expression(alert(1))\">x</p>", "<p>x</p>"},
        // The NUL the written value loses must not hide a reference from the check.
        {"NUL inside a reference of a script address", "<a href=\"&\0#106;avascript:alert(1)\">x</a>"s, "<a>x</a>"},
        {"NUL inside a reference of a script style", "<p style=\"e&\0#120;pression(alert(1))\">x</p>"s,
         "<p>x</p>"},
        {"harmless style", "<p style=\"color:red\">x</p>", "<p style=\"color:red\">x</p>"},
        {"style element with an expression", "<style>p{width:expression(x)}</style>after", "after"},
        {"style element with markup", "<style>a{}<img src=x onerror=y></style>b", "b"},
        {"style element in comment signs", "<style><!-- p{color:red} --></style>",
         "<style> p{color:red} </style>"},
        {"style element left open", "<style>p{color:red}", "<style>p{color:red}</style>"},
    });
}

TEST(MarkupSanitizer, TextAndHarmlessMarkupKeepTheirMeaning) {
    ExpectWrittenAnew({
        {"stray signs", "a < b, 1<2, <>", "a &lt; b, 1&lt;2, &lt;>"},
        {"references stay", "&lt;script&gt; &amp; &#174;", "&lt;script&gt; &amp; &#174;"},
        {"ISO-8859-1 bytes stay", "it\xAE \xE9t\xE9", "it\xAE \xE9t\xE9"},
        {"NUL goes", "a\0b"s, "ab"},
        {"title is text", "<title>a<b>c</title>", "<title>a&lt;b>c</title>"},
        {"section heading", "<h3 class='description'>svchost.exe - What is it?</h3><hr/>",
         "<h3 class=\"description\">svchost.exe - What is it?</h3><hr/>"},
        {"logo with a space before =", "<img src ='http://logo.example/templates/images/logo.gif'> \r\n",
         "<img src=\"http://logo.example/templates/images/logo.gif\"> \r\n"},
        {"capital tags", "<B>All</B><BR><HR>", "<b>All</b><br><hr>"},
        {"links of the web", "<a href='https://x.example/a?b=1&amp;c=2' target=_blank>x</a><a href=\"#top\">t</a>"
                             "<a href=\"mailto:a@x.example\">m</a><a href=\"/fileinfo/x/\">r</a>",
         "<a href=\"https://x.example/a?b=1&amp;c=2\" target=\"_blank\">x</a><a href=\"#top\">t</a>"
         "<a href=\"mailto:a@x.example\">m</a><a href=\"/fileinfo/x/\">r</a>"},
        {"tables", "<table border=0 cellpadding=2><tr><td colspan=2 align=left>c</td></tr></table>",
         "<table border=\"0\" cellpadding=\"2\"><tr><td colspan=\"2\" align=\"left\">c</td></tr></table>"},
    });
}

TEST(MarkupSanitizer, AComposedPageLosesOnlyItsPragma) {
    WebSites sites;
    sites.fileInfoHost = "files.example";
    sites.logoHost = "logo.example";
    sites.fileInfoName = "Files";
    sites.libraryTitle = "Library";
    EXPECT_EQ(SanitizeMarkup(MultipleSelectionPage(sites)),
              "<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01 Transitional//EN' 'http://www.w3.org/TR/html4/loose.dtd'> \r\n"
              "<html> \r\n"
              "<head> \r\n"
              "<title>Files</title> \r\n"
              "<meta content=\"text/html; charset=iso-8859-1\"/> \r\n"
              "</head> \r\n"
              "<style type=\"text/css\"> \r\n"
              "h1{color:#E00000;font-size:18px;display:block;margin:0px;padding:0px;} \r\n"
              "</style> \r\n"
              "<body> \r\n"
              "<img src=\"http://logo.example/templates/images/logo.gif\"> \r\n"
              "<strong>Library <sup>beta</sup></strong> \r\n"
              "<h1>Multiple Files Selection</h1><br/> \r\n"
              "No Data from files.example on Multiple Files Selection \r\n"
              "<hr> \r\n"
              "</body></html> \r\n");
}

TEST(MarkupValues, AddressesInEverySpellingOfAScheme) {
    struct Case {
        std::string address;
        bool harmless;
    };
    const std::vector<Case> cases{
        {"http://x.example/", true},
        {"HTTPS://x.example/", true},
        {"ftp://x.example/f", true},
        {"mailto:a@x.example", true},
        {"/relative/path", true},
        {"page.html", true},
        {"#fragment", true},
        {"?q=a:b", true},
        {"dir/a:b", true},
        {"", true},
        {"javascript:alert(1)", false},
        {"JaVaScRiPt:x", false},
        {" \x01javascript:x", false},
        {"java\tscript:x", false},
        {"java\nscript:x", false},
        {"java\0script:x"s, false},
        {"java&#x09;script:x", false},
        {"java&Tab;script:x", false},
        {"jav&NewLine;ascript:x", false},
        {"jav&#97;script:x", false},
        {"jav&#0000097script:x", false},
        {"&#x6A;avascript:x", false},
        {"&#106&#97&#118&#97&#115&#99&#114&#105&#112&#116&#58x", false},
        {"javascript&colon;x", false},
        {"javascript&COLON x", false},
        {"javascript&#58;x", false},
        {"javascript&#x3a;x", false},
        {"vbscript:msgbox(1)", false},
        {"livescript:x", false},
        {"data:text/html;base64,PHNjcmlwdD4=", false},
        {"DATA:image/svg+xml,x", false},
        {"file:///etc/passwd", false},
        {"jav&unknown;ascript:x", false},
        {"\\\\server\\share\\x.gif", false},
        {"//server/share/x.gif", false},
        {"/\\server/x.gif", false},
        {"&#92;&#92;server&#92;x.gif", false},
        {"/images/x.gif", true},
        {"images\\x.gif", true},
    };
    for (const Case& row : cases) EXPECT_EQ(IsHarmlessAddress(row.address), row.harmless) << row.address;
}

TEST(MarkupValues, StylesInEverySpellingOfScript) {
    struct Case {
        std::string style;
        bool harmless;
    };
    const std::vector<Case> cases{
        {"color:red", true},
        {"h1{color:#E00000;font-size:18px;display:block;} > p.tech-info{padding-left:160px;}", true},
        {"background:url(http://x.example/a.gif) no-repeat", true},
        {"font-family:'\xC4rial'", true},
        {"content:'\\201C'", false},
        {"width:expression(alert(1))", false},
        {"width:EXPRESSION(x)", false},
        {"width:expr/**/ession(x)", false},
        {"width:exp\\ression(x)", false},
        {"width:\\65 xpression(x)", false},
        {"width:\\000065xpression(x)", false},
        {"width:ex\\\npression(x)", false},
        {"width:exp&#x72;ession(x)", false},
        {"width:e&bsol;xpression(x)", false},
        {"width:&#xff45;xpression(x)", false},
        {"width:e\\ff58pression(x)", false},
        {"width:expre\nssion(x)", false},
        {"behavior:url(x.htc)", false},
        {"-ms-behavior:url(x.htc)", false},
        {"-moz-binding:url(x.xml#y)", false},
        {"background:url(javascript:alert(1))", false},
        {"background:url('vbscript:x')", false},
        {"@import 'x.css';", false},
        {"@\\69mport url(x.css)", false},
        {"width:expression(x", false},
    };
    for (const Case& row : cases) EXPECT_EQ(IsHarmlessStyle(row.style), row.harmless) << row.style;
}

}  // namespace
}  // namespace qr
