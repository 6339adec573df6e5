#include "data/data_set_file.h"

#include <charconv>
#include <unordered_set>

#include "format/scan_frequency_table.h"
#include "format/control_escape.h"
#include "format/control_unescape.h"

namespace qr {
namespace {

constexpr std::string_view kHeading = "# Velmor Quietreaper scan-and-kill data set\n";

// What the keys already given hold while the file is read.
struct Seen {
    bool name = false, frequency = false, automatic = false, instant = false;
    std::unordered_set<std::string> processNames;
};

std::optional<bool> ReadFlag(std::string_view value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

std::optional<std::int32_t> ReadFrequency(std::string_view value) {
    std::int32_t seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (value.empty() || value.front() == '-' || value.front() == '+' || error != std::errc() ||
        end != value.data() + value.size())
        return std::nullopt;
    if (seconds < kShortestScanFrequency || seconds > kLongestScanFrequency) return std::nullopt;
    return seconds;
}

// A name's text: unescaped, not empty, without NUL (which the database and
// the system's process names cannot hold). Sets why on failure.
std::optional<std::string> ReadName(std::string_view value, std::string& why) {
    std::optional<std::string> name = ControlUnescaped(value);
    if (!name) why = "a backslash that starts no escape (\\t, \\n, \\\\ or \\xHH)";
    else if (name->empty()) why = "an empty name";
    else if (name->find('\0') != std::string::npos) why = "a name with a NUL byte (\\x00)";
    else return name;
    return std::nullopt;
}

// One line's key and value into file; empty when it was read, else why not.
std::string ReadLine(std::string_view line, DataSetFile& file, Seen& seen) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return "\"" + ControlEscaped(line) + "\" has no value after a blank";
    const std::string_view key = line.substr(0, blank), value = line.substr(blank + 1);
    auto once = [](bool& given, std::string_view what) -> std::string {
        if (given) return "\"" + std::string(what) + "\" is given a second time";
        given = true;
        return {};
    };
    std::string why;
    if (key == "name") {
        if (why = once(seen.name, key); !why.empty()) return why;
        const std::optional<std::string> name = ReadName(value, why);
        if (!name) return "the data set's name: " + why;
        file.dataSet.name = *name;
    } else if (key == "frequency") {
        if (why = once(seen.frequency, key); !why.empty()) return why;
        const std::optional<std::int32_t> seconds = ReadFrequency(value);
        if (!seconds)
            return "the frequency is a number of seconds from " + std::to_string(kShortestScanFrequency) + " to " +
                   std::to_string(kLongestScanFrequency) + ", not \"" + ControlEscaped(value) + "\"";
        file.dataSet.frequency = *seconds;
    } else if (key == "automatic" || key == "instant") {
        if (why = once(key == "automatic" ? seen.automatic : seen.instant, key); !why.empty()) return why;
        const std::optional<bool> flag = ReadFlag(value);
        if (!flag) return "\"" + std::string(key) + "\" is yes or no, not \"" + ControlEscaped(value) + "\"";
        if (key == "automatic") file.dataSet.startupType = *flag ? 1 : 0;
        else file.instant = *flag;
    } else if (key == "process") {
        std::optional<std::string> name = ReadName(value, why);
        if (!name) return "a process name: " + why;
        if (!seen.processNames.insert(*name).second) return "the process name \"" + ControlEscaped(*name) + "\" is given twice";
        if (file.dataSet.processNames.size() == kMaxDataSetNames)
            return "a data set holds at most " + std::to_string(kMaxDataSetNames) + " process names";
        file.dataSet.processNames.push_back(std::move(*name));
    } else {
        return "unknown key \"" + ControlEscaped(key) + "\" (name, frequency, automatic, instant or process)";
    }
    return {};
}

DataSetFileRead Failed(int line, const std::string& why) {
    DataSetFileRead read;
    read.errorLine = line;
    read.error = "line " + std::to_string(line) + ": " + why;
    return read;
}

}  // namespace

DataSetFileRead ParseDataSetFile(std::string_view text) {
    DataSetFile file;
    Seen seen;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (const std::string why = ReadLine(line, file, seen); !why.empty()) return Failed(number, why);
    }
    const int last = number == 0 ? 1 : number;
    if (!seen.name) return Failed(last, "the file names no data set (a line \"name NAME\")");
    if (file.dataSet.processNames.empty())
        return Failed(last, "the data set lists no process name (a line \"process NAME\" for each)");
    DataSetFileRead read;
    read.file = std::move(file);
    return read;
}

std::string DataSetFileText(const DataSetFile& file) {
    std::string text(kHeading);
    text += "name ";
    AppendControlEscaped(text, file.dataSet.name);
    text += "\nfrequency " + std::to_string(file.dataSet.frequency);
    text += file.dataSet.startupType != 0 ? "\nautomatic yes" : "\nautomatic no";
    text += file.instant ? "\ninstant yes\n" : "\ninstant no\n";
    for (const std::string& name : file.dataSet.processNames) {
        text += "process ";
        AppendControlEscaped(text, name);
        text += '\n';
    }
    return text;
}

}  // namespace qr
