#include "platform/linux/dpkg_status.h"

#include <algorithm>
#include <cctype>

#include "platform/linux/text_lines.h"
#include "platform/linux/text_trim.h"

namespace qr::platform::linux_impl {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The fields of one paragraph that the version information uses.
struct Paragraph {
    std::string_view package, status, architecture, multiArch;
    std::string_view lastField;  // the field continuation lines belong to
    DebianPackage facts;
};

// A continuation line of the description: " ." is an empty line.
void addDescriptionLine(DebianPackage& facts, std::string_view line) {
    line.remove_prefix(1);
    if (line == ".") line = {};
    if (!facts.description.empty()) facts.description += '\n';
    facts.description.append(line);
}

// The files of a package are on the system unless dpkg removed them.
bool filesPresent(std::string_view status) {
    std::size_t lastBlank = status.rfind(' ');
    std::string_view state = lastBlank == std::string_view::npos ? status : status.substr(lastBlank + 1);
    return !state.empty() && state != "not-installed" && state != "config-files";
}

void takeField(Paragraph& p, std::string_view name, std::string_view value) {
    if (name == "Package") p.package = value;
    else if (name == "Status") p.status = value;
    else if (name == "Architecture") p.architecture = value;
    else if (name == "Multi-Arch") p.multiArch = value;
    else if (name == "Version") p.facts.version = value;
    else if (name == "Maintainer") p.facts.maintainer = value;
    else if (name == "Homepage") p.facts.homepage = value;
    else if (name == "Description") p.facts.synopsis = value;
}

void addPackage(Paragraph& p, std::unordered_map<std::string, DebianPackage>& packages) {
    if (p.package.empty() || !filesPresent(p.status)) return;
    std::string key(p.package);
    if (p.multiArch == "same" && !p.architecture.empty()) key += ":" + std::string(p.architecture);
    p.facts.name = std::string(p.package);
    packages[key] = std::move(p.facts);
}

}  // namespace

std::unordered_map<std::string, DebianPackage> parseDpkgStatus(std::string_view text) {
    std::unordered_map<std::string, DebianPackage> packages;
    Paragraph paragraph;
    while (!text.empty()) {
        std::string_view line = nextLine(text);
        if (trimBlanks(line).empty()) {
            addPackage(paragraph, packages);
            paragraph = {};
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t') {  // a continuation line
            if (paragraph.lastField == "Description") addDescriptionLine(paragraph.facts, line);
            continue;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        paragraph.lastField = line.substr(0, colon);
        takeField(paragraph, paragraph.lastField, trimBlanks(line.substr(colon + 1)));
    }
    addPackage(paragraph, packages);
    return packages;
}

std::string flowedDescription(std::string_view description) {
    std::string text;
    bool paragraphEnded = false;  // an empty line came since the last text
    bool lineVerbatim = false;    // the last text was a line as written
    while (!description.empty()) {
        std::string_view line = nextLine(description);
        if (trimBlanks(line).empty()) {
            paragraphEnded = !text.empty();
            continue;
        }
        const bool verbatim = line.front() == ' ' || line.front() == '\t';
        if (paragraphEnded) text += "\n\n";
        else if (!text.empty()) text += verbatim || lineVerbatim ? '\n' : ' ';
        text.append(verbatim ? line : trimBlanks(line));
        paragraphEnded = false;
        lineVerbatim = verbatim;
    }
    return text;
}

std::string firstCopyrightLine(std::string_view text) {
    bool inField = false;  // inside a "Copyright:" field whose first line was empty
    while (!text.empty()) {
        std::string_view raw = nextLine(text);
        std::string_view line = trimBlanks(raw);
        if (inField) {
            bool continuation = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
            if (!continuation) inField = false;
            else if (!line.empty() && line != ".") return std::string(line);
            continue;
        }
        if (!startsWithNoCase(line, "copyright")) continue;
        std::string_view rest = line.substr(9);
        if (rest.empty() || rest.front() != ':') return std::string(line);  // free form: the whole line
        std::string_view value = trimBlanks(rest.substr(1));
        if (!value.empty()) return std::string(value);
        inField = true;
    }
    return {};
}

std::array<std::uint16_t, 4> versionParts(std::string_view version) {
    std::size_t epoch = version.find(':');
    if (epoch != std::string_view::npos) version.remove_prefix(epoch + 1);
    std::size_t revision = version.rfind('-');
    if (revision != std::string_view::npos) version = version.substr(0, revision);

    std::array<std::uint16_t, 4> parts{};
    std::size_t part = 0;
    std::size_t i = 0;
    while (part < parts.size() && i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) {
        std::uint32_t value = 0;
        for (; i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])); ++i)
            value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(version[i] - '0'), 65535);
        parts[part++] = static_cast<std::uint16_t>(value);
        if (i >= version.size() || version[i] != '.') break;
        ++i;
    }
    return parts;
}

}  // namespace qr::platform::linux_impl
