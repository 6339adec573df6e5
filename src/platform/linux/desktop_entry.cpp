#include "platform/linux/desktop_entry.h"

#include "platform/linux/text_lines.h"
#include "platform/linux/text_trim.h"

namespace qr::platform::linux_impl {

std::string firstExecWord(std::string_view exec) {
    exec = trimBlanks(exec);
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ' ' || c == '\t') {
            break;
        } else {
            word += c;
        }
    }
    return word;
}

DesktopEntry parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inMainGroup = false;
    while (!text.empty()) {
        std::string_view line = trimBlanks(nextLine(text));
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view key = trimBlanks(line.substr(0, equals));
        std::string_view value = trimBlanks(line.substr(equals + 1));
        if (key == "Exec") {
            entry.execProgram = firstExecWord(value);
        } else if (key == "TryExec") {
            entry.tryExec = std::string(value);
        } else if (key == "StartupWMClass") {
            entry.startupWmClass = std::string(value);
        } else if (key == "Icon") {
            entry.icon = std::string(value);
        } else if (key == "Hidden") {
            entry.hidden = value == "true";
        }
    }
    return entry;
}

}  // namespace qr::platform::linux_impl
