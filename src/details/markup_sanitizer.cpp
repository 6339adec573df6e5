#include "details/markup_sanitizer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "details/markup_values.h"

namespace qr {
namespace {

using namespace std::string_view_literals;

// Elements that show text or lay it out, and the head's harmless ones.
constexpr auto kKeptElements = std::to_array<std::string_view>({
    "a",       "abbr",   "acronym", "address", "article",    "aside",  "b",      "bdi",    "bdo",     "big",
    "blockquote", "body", "br",     "caption", "center",     "cite",   "code",   "col",    "colgroup", "dd",
    "del",     "details", "dfn",    "div",     "dl",         "dt",     "em",     "figcaption", "figure", "font",
    "footer",  "h1",     "h2",      "h3",      "h4",         "h5",     "h6",     "head",   "header",  "hr",
    "html",    "i",      "img",     "ins",     "kbd",        "li",     "main",   "mark",   "meta",    "nav",
    "nobr",    "ol",     "p",       "pre",     "q",          "rp",     "rt",     "ruby",   "s",       "samp",
    "section", "small",  "span",    "strike",  "strong",     "style",  "sub",    "summary", "sup",    "table",
    "tbody",   "td",     "tfoot",   "th",      "thead",      "time",   "title",  "tr",     "tt",      "u",
    "ul",      "var",    "wbr",
});

// Elements whose text is never shown: it goes with them.
constexpr auto kHiddenTextElements = std::to_array<std::string_view>(
    {"iframe", "noembed", "noframes", "noscript", "script", "template", "textarea", "xml"});

// Attributes of the kept elements that only say how they look or what they mean.
constexpr auto kKeptAttributes = std::to_array<std::string_view>({
    "abbr",    "align",   "alt",      "axis",   "background", "bgcolor", "border", "cellpadding", "cellspacing",
    "char",    "charoff", "cite",   "class",      "clear",   "color",  "colspan",     "compact",
    "content", "datetime", "dir",     "face",   "frame",      "headers", "height", "href",        "hspace",
    "id",      "lang",    "media",    "name",   "noshade",    "nowrap",  "open",   "rel",         "rowspan",
    "rules",   "scope",   "size",     "span",   "src",        "start",   "style",  "summary",     "target",
    "title",   "type",    "valign",   "value",  "vspace",     "width",
});

// Attributes holding an address.
constexpr auto kAddressAttributes = std::to_array<std::string_view>({"background", "cite", "href", "src"});

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The written value drops NUL characters, so the checked one does too: a
// NUL inside a character reference would otherwise hide it from the check.
std::string WithoutNul(std::string_view text) {
    std::string kept(text);
    kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
    return kept;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

struct Attribute {
    std::string name;  // in lower case
    std::string value;  // without its NUL characters: as it is checked, so it is written
    bool hasValue = false;
};

struct StartTag {
    std::string name;  // in lower case
    std::vector<Attribute> attributes;
    bool selfClosing = false;
};

// One pass over the text, reading it as the tokenizer of a browser does and
// writing what is kept as it goes.
class Sanitizer {
public:
    explicit Sanitizer(std::string_view html) : html_(html), lower_(Lowered(html)) { out_.reserve(html.size()); }

    std::string Run() {
        while (at_ < html_.size()) {
            if (html_[at_] == '<') ReadMarkup();
            else CopyText();
        }
        return std::move(out_);
    }

private:
    bool At(std::string_view lowerText) const { return std::string_view(lower_).substr(at_, lowerText.size()) == lowerText; }
    char Peek(std::size_t ahead) const { return at_ + ahead < html_.size() ? html_[at_ + ahead] : '\0'; }

    void CopyText() {
        const std::size_t end = std::min(html_.find('<', at_), html_.size());
        for (; at_ < end; ++at_)
            if (html_[at_] != '\0') out_ += html_[at_];
    }

    // At a "<": a tag, a comment, a declaration or a "<" that is text.
    void ReadMarkup() {
        const char next = Peek(1);
        if (IsLetter(next)) return ReadStartTag();
        if (next == '/' && IsLetter(Peek(2))) return ReadEndTag();
        if (next == '/' && Peek(2) == '>') {
            at_ += 3;
            return;
        }
        if (next == '/' || next == '?') return SkipPast('>');
        if (next == '!') return ReadDeclaration();
        out_ += "&lt;";
        ++at_;
    }

    // Moves past the next c, or to the end when none follows.
    void SkipPast(char c) {
        const std::size_t end = html_.find(c, at_);
        at_ = end == std::string_view::npos ? html_.size() : end + 1;
    }

    void ReadDeclaration() {
        if (At("<!--")) return SkipComment();
        if (At("<!doctype")) {
            const std::size_t end = html_.find('>', at_);
            const std::size_t start = at_ + 2;
            const std::string_view declaration = html_.substr(start, end == std::string_view::npos ? end : end - start);
            SkipPast('>');
            // The document type decides how the page is laid out; a broken
            // one is left out.
            if (end != std::string_view::npos && declaration.find_first_of("<\0"sv) == std::string_view::npos)
                out_.append("<!").append(declaration).append(">");
            return;
        }
        SkipPast('>');
    }

    // A comment ends at "-->" or "--!>", or at once as "<!-->" or "<!--->";
    // one left open runs to the end.
    void SkipComment() {
        at_ += 4;
        if (At(">")) {
            at_ += 1;
            return;
        }
        if (At("->")) {
            at_ += 2;
            return;
        }
        for (std::size_t dash = html_.find("--", at_); dash != std::string_view::npos; dash = html_.find("--", dash + 1)) {
            if (html_.substr(dash + 2, 1) == ">") {
                at_ = dash + 3;
                return;
            }
            if (html_.substr(dash + 2, 2) == "!>") {
                at_ = dash + 4;
                return;
            }
        }
        at_ = html_.size();
    }

    void ReadEndTag() {
        at_ += 2;
        const std::string name = ReadName();
        SkipPast('>');
        if (Holds(kKeptElements, name)) out_.append("</").append(name).append(">");
    }

    // The tag name or attribute name at at_, in lower case.
    std::string ReadName() {
        const std::size_t start = at_;
        while (at_ < html_.size() && !IsSpace(html_[at_]) && html_[at_] != '/' && html_[at_] != '>') ++at_;
        return lower_.substr(start, at_ - start);
    }

    void ReadStartTag() {
        ++at_;
        StartTag tag;
        tag.name = ReadName();
        // A tag the text ends in is no tag, and nothing follows it.
        if (!ReadAttributes(tag)) {
            at_ = html_.size();
            return;
        }
        if (Holds(kHiddenTextElements, tag.name)) {
            TextUntilEndTag(tag.name);
            return;
        }
        if (tag.name == "title") return WriteTitle(tag);
        if (tag.name == "style") return WriteStyle(tag);
        if (Holds(kKeptElements, tag.name)) WriteStartTag(tag);
    }

    // Reads the attributes up to and past the tag's ">"; false when the
    // text ends first.
    bool ReadAttributes(StartTag& tag) {
        for (;;) {
            while (at_ < html_.size() && (IsSpace(html_[at_]) || html_[at_] == '/')) {
                if (html_[at_] == '/' && Peek(1) == '>') tag.selfClosing = true;
                ++at_;
            }
            if (at_ >= html_.size()) return false;
            if (html_[at_] == '>') {
                ++at_;
                return true;
            }
            tag.selfClosing = false;
            Attribute attribute;
            // The first sign belongs to the name even when it is "=".
            const std::size_t start = at_++;
            while (at_ < html_.size() && !IsSpace(html_[at_]) && html_[at_] != '/' && html_[at_] != '>' &&
                   html_[at_] != '=')
                ++at_;
            attribute.name = lower_.substr(start, at_ - start);
            SkipSpaces();
            if (at_ < html_.size() && html_[at_] == '=') {
                ++at_;
                SkipSpaces();
                if (!ReadValue(attribute)) return false;
            }
            tag.attributes.push_back(std::move(attribute));
        }
    }

    void SkipSpaces() {
        while (at_ < html_.size() && IsSpace(html_[at_])) ++at_;
    }

    bool ReadValue(Attribute& attribute) {
        attribute.hasValue = true;
        if (at_ >= html_.size()) return false;
        const char quote = html_[at_];
        if (quote == '"' || quote == '\'') {
            const std::size_t end = html_.find(quote, at_ + 1);
            if (end == std::string_view::npos) return false;
            attribute.value = WithoutNul(html_.substr(at_ + 1, end - at_ - 1));
            at_ = end + 1;
            return true;
        }
        const std::size_t start = at_;
        while (at_ < html_.size() && !IsSpace(html_[at_]) && html_[at_] != '>') ++at_;
        attribute.value = WithoutNul(html_.substr(start, at_ - start));
        return true;
    }

    // The text of an element read as text up to its end tag ("</name"
    // followed by a space, "/" or ">"), which is passed.
    std::string_view TextUntilEndTag(std::string_view name) {
        const std::string endTag = "</" + std::string(name);
        std::size_t end = lower_.find(endTag, at_);
        while (end != std::string::npos && end + endTag.size() < html_.size()) {
            const char after = html_[end + endTag.size()];
            if (IsSpace(after) || after == '/' || after == '>') break;
            end = lower_.find(endTag, end + 1);
        }
        if (end == std::string::npos) end = html_.size();
        const std::string_view text = html_.substr(at_, end - at_);
        at_ = end;
        if (at_ < html_.size()) SkipPast('>');
        return text;
    }

    void WriteTitle(const StartTag& tag) {
        const std::string_view text = TextUntilEndTag(tag.name);
        WriteStartTag(tag);
        for (const char c : text) {
            if (c == '<') out_ += "&lt;";
            else if (c != '\0') out_ += c;
        }
        out_ += "</title>";
    }

    // A style element is kept whole or left out whole. Its text is written
    // as read; the "<!--" and "-->" that old pages wrap it in mean nothing
    // to a style sheet and are dropped, and any other "<" drops the element.
    void WriteStyle(const StartTag& tag) {
        std::string text(TextUntilEndTag(tag.name));
        for (const std::string_view wrapper : {"<!--"sv, "-->"sv})
            for (std::size_t at = text.find(wrapper); at != std::string::npos; at = text.find(wrapper, at))
                text.erase(at, wrapper.size());
        if (text.find_first_of("<\0"sv) != std::string::npos || !IsHarmlessStyle(text)) return;
        WriteStartTag(tag);
        out_.append(text).append("</style>");
    }

    void WriteStartTag(const StartTag& tag) {
        out_.append("<").append(tag.name);
        std::vector<std::string_view> written;
        for (const Attribute& attribute : tag.attributes) {
            // Engines take the first of two attributes of one name.
            if (std::find(written.begin(), written.end(), attribute.name) != written.end()) continue;
            written.push_back(attribute.name);
            if (!IsKept(attribute)) continue;
            out_.append(" ").append(attribute.name);
            if (attribute.hasValue) WriteValue(attribute.value);
        }
        out_.append(tag.selfClosing ? "/>" : ">");
    }

    static bool IsKept(const Attribute& attribute) {
        if (!Holds(kKeptAttributes, attribute.name)) return false;
        if (Holds(kAddressAttributes, attribute.name)) return IsHarmlessAddress(attribute.value);
        if (attribute.name == "style") return IsHarmlessStyle(attribute.value);
        return true;
    }

    // In double quotes, with the signs that could end the value or be read
    // as a quote by some engine written as references; references already
    // in the value keep their meaning.
    void WriteValue(std::string_view value) {
        out_.append("=\"");
        for (const char c : value) {
            switch (c) {
            case '"': out_ += "&quot;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '`': out_ += "&#96;"; break;
            case '\0': break;
            default: out_ += c;
            }
        }
        out_.append("\"");
    }

    std::string_view html_;
    std::string lower_;
    std::size_t at_ = 0;
    std::string out_;
};

}  // namespace

std::string SanitizeMarkup(std::string_view html) { return Sanitizer(html).Run(); }

}  // namespace qr
